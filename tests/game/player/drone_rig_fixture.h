#pragma once
// A drone level's player side built in code: the display holder with the shoot button, the three
// ammunition bars, the thermal volume, the machine gun with its firer, the launcher, the weapon
// set and the input controller. Everything wakes with its fields in place and starts on the
// first step. Frames run at the game's 60 per second.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/core/in_game_controller.h"
#include "game/player/airs_strike_weapons_controller.h"
#include "game/player/input_controller.h"
#include "game/player/minigun.h"
#include "game/player/raycastfire.h"
#include "game/player/rpg.h"
#include "platform/tween/tweener.h"
#include "tests/game/game_fixture.h"

namespace testing_support {

// Notes each damage message its object receives, as "Name argument", with a shared log so the
// order across objects shows.
class DamageRecorder : public engine::Behaviour {
public:
  void Damage(engine::Collider* struck);
  void DamageFromRocket(engine::Collider* missile);  // notes the missile's tag
  void DamageFromTank(float amount);
  void MainBody_Damaged(float amount);
  const engine::MethodTable* GetMethods() const override;

  std::vector<std::string>* log = nullptr;
};

class DroneRigFixture : public GameFixture {
protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr float kGunBarMax = 5.0f;
  static constexpr float kMissileBarMax = 20.0f;

  // `startWeapon` is the weapon set's scene value.
  explicit DroneRigFixture(game::Weapons startWeapon = game::Weapons::MachineGun);

  void Frames(int frames) { Step(frames, kFrame); }
  // The object the gun's firer hits: a 2 m box 10 m ahead of it, under a parent, both recording.
  engine::GameObject& PlaceTarget();

  engine::PhysicsSystem physics{world};
  engine::InputSystem input{world};
  platform::tween::Tweener tweener{world};

  engine::GameObject& rig = world.CreateObject("Rig");
  game::InGameController* hud = nullptr;
  engine::Button* shootButton = nullptr;
  engine::Slider* gunBar = nullptr;
  engine::Slider* oneTapBar = nullptr;
  engine::Slider* homingBar = nullptr;
  engine::GameObject* volume = nullptr;
  engine::GameObject* gunObject = nullptr;
  engine::GameObject* launcherObject = nullptr;
  game::minigun* gun = nullptr;
  game::raycastfire* firer = nullptr;
  game::RPG* launcher = nullptr;
  game::AirsStrikeWeaponsController* weapons = nullptr;
  game::InputController* controls = nullptr;
  std::vector<engine::GameObject*> scopes;        // machine gun, one-tap, homing
  std::vector<engine::GameObject*> buttonImages;  // the first shoot button's three pictures
  std::vector<std::string> damageLog;
};

}  // namespace testing_support
