#pragma once
// Two in-level switches of the tank and artillery levels, bound to on-screen buttons: the tank /
// artillery control, which also moves the view to the player vehicle's next camera point, and the
// fire button. In artillery levels the fire button starts hidden and follows the gun view.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_singleton.h"
#include "platform/tankkit/camera_point_manager.h"

namespace game {

class CustomGameController : public engine::Behaviour {
public:
  static constexpr double kStartDelay = 0.25;  // [s] from the start to taking the player

  static CustomGameController* instance() { return _instance.Get(); }

  void Awake() override { _instance.Claim(this); }
  void Start() override;

  // The artillery control takes the tank control's old value; the tank control flips; the
  // player vehicle's camera points switch to the next one.
  void ChangeController();
  // Flips the fire button: shown when enableFireBtn, hidden otherwise.
  void EnableShootBtn();
  // The tank kit's call on each switch of its gun view: in artillery levels the fire button
  // follows it.
  static void GunCameraSwitched();

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Ref<platform::tankkit::CameraPointManager> cameraController;  // in the player's children
  engine::Ref<engine::GameObject> playerObject;  // the level's player, taken 0.25 s after the start
  bool enableTankController = false;
  bool enableArtilleryController = false;
  engine::Ref<engine::GameObject> fireButton;
  bool enableFireBtn = false;

private:
  engine::Routine TakePlayer();

  static inline engine::LookedUpWhenGone<CustomGameController> _instance;
};

}  // namespace game
