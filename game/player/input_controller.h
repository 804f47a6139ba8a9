#pragma once
// The one receiver of the drone level's on-screen controls: the shoot button, the weapon buttons
// and the thermal-view button. Presses become flags on the weapons and static events; it also
// owns the thermal-view switch. The buttons call these methods through listeners bound in content.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/scene_singleton.h"
#include "engine/ui/canvas_group.h"
#include "game/player/control_mode_mapping.h"

namespace game {

class InGameController;

class InputController : public engine::Behaviour {
public:
  using firePressedHandler = engine::Event<>;
  using reloadPressedHandler = engine::Event<>;
  using zoomPressedHandler = engine::Event<>;
  using airStrikeswitchGuns = engine::Event<int, bool>;  // Changeindex (a Weapons value), isAtStart
  using airStrikesFlirEffect = engine::Event<>;
  using airStrikesFlirEffectDisable = engine::Event<>;

  static InputController* instance() { return _instance.Get(); }

  void Awake() override;
  // Turns the thermal view on and asks for the one-tap missile (granted only while play runs).
  void Start() override;

  // Thermal-view button: the press counter `i` alternates on (1) and off (0).
  void FlirEffectClicked();
  void flirEffectenabled();
  // Also called from outside (the level's ending cutscene); that call leaves `i` as it is.
  void flirEffectDisabled();

  // Pointer down on the shoot button: arms the selected weapon while play runs and the shoot
  // button is interactable.
  void OnAirstrikeShootButtonDown();
  // Pointer up: stops the machine gun only; a missile's flag is used up by its launch.
  void OnAirstrikeShootButtonUp();
  void AirStrikeGunChangedBtn(int ChangeIndex);
  void AirStrikeGunChanged(int ChangeIndex, bool IsAtStart);
  void fireClicked() { firePressed.Raise(); }
  void reloadClicked() { reloadPressed.Raise(); }
  void zoomClicked() { zoomPressed.Raise(); }
  void onSniperZoomSliderPressed(engine::CanvasGroup& sliderCanvasGroup) { sliderCanvasGroup.alpha = 1.0f; }
  void onSniperZoomSliderReleased(engine::CanvasGroup& sliderCanvasGroup) { sliderCanvasGroup.alpha = 0.5f; }

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  static inline firePressedHandler firePressed;
  static inline reloadPressedHandler reloadPressed;
  static inline zoomPressedHandler zoomPressed;
  static inline airStrikeswitchGuns GunsChangePressed;
  static inline airStrikesFlirEffect FlirEffect;
  static inline airStrikesFlirEffectDisable FlirEffectDisable;

  // At creation the index of the mapping taken; afterwards the thermal-view press counter.
  int i = 0;
  bool isFlirEffect = false;  // the thermal view is on
  std::vector<ControlModeMapping> controlModeMappings;
  ControlModeMapping CurrentcontrolModeMappings;  // controlModeMappings[0], taken at creation
  engine::Ref<InGameController> inGameController;

private:
  static inline engine::LookedUpWhenGone<InputController> _instance;
};

}  // namespace game
