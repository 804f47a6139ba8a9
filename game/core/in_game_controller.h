#pragma once
// Holder of the in-level heads-up display elements other components use.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class minigun;
class RPG;

class InGameController : public engine::Behaviour {
public:
  static InGameController* instance() { return _instance.Get(); }
  void Awake() override { _instance.Claim(this); }
  void OnEnable() override;
  void OnDisable() override;

  int DronePlayerHealthValue() const { return _dronePlayerHealthValue; }
  // Shows the value in the health text and fills the health bar to value / 100.
  void DronePlayerHealthValue(int value);
  int AirstrikeAmmo() const { return _AirstrikeAmmo; }
  void AirstrikeAmmo(int value) { _AirstrikeAmmo = value; }

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Ref<engine::Button> AirStrikeShootButton;
  engine::Ref<minigun> AirStrikeMiniGunScript;  // the weapon set fills them when unset
  engine::Ref<RPG> AirStrikeMissileGunScript;
  engine::Ref<engine::Text> AirStrikeMiniGunText;
  engine::Ref<engine::Text> AirStrikeGriffinText;
  engine::Ref<engine::Text> AirStrikeHomingMissileText;
  engine::Ref<engine::Image> AirStrikeMiniGunIcon;
  engine::Ref<engine::Image> AirStrikeGriffinIcon;
  engine::Ref<engine::Image> AirStrikeHomingMissileIcon;
  engine::Ref<engine::Image> AirStrikeMiniGunSliderFillArea;
  engine::Ref<engine::Image> AirStrikeGriffinSliderFillArea;
  engine::Ref<engine::Image> AirStrikeHomingMissileSliderFillArea;
  engine::Vec4 AirStrikeActiveColor{1.0f};
  engine::Vec4 AirStrikeInactiveColor{0.5f, 0.5f, 0.5f, 1.0f};
  engine::Ref<engine::Text> PlayerHealthText;
  engine::Ref<engine::Image> AirStrike_HealthBar;
  engine::Ref<engine::GameObject> LockTargetUI;
  // The three crosshairs; the first active one aims the hit-scan firer (else the third).
  std::vector<engine::Ref<engine::GameObject>> AirStrikeMachineMiddleCrossHair;

private:
  void OnPlayEvent() {}

  static inline engine::LookedUpWhenGone<InGameController> _instance;
  int _dronePlayerHealthValue = 0;
  int _AirstrikeAmmo = 0;
};

}  // namespace game
