#pragma once
// Two in-level switches of the tank and artillery levels, bound to on-screen buttons: the tank /
// artillery control and the fire button. In artillery levels the fire button starts hidden.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_singleton.h"

namespace game {

class CustomGameController : public engine::Behaviour {
public:
  static constexpr double kStartDelay = 0.25;  // [s] from the start to taking the player

  static CustomGameController* instance() { return _instance.Get(); }

  void Awake() override { _instance.Claim(this); }
  void Start() override;

  // The artillery control takes the tank control's old value; the tank control flips.
  void ChangeController();
  // Flips the fire button: shown when enableFireBtn, hidden otherwise.
  void EnableShootBtn();

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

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
