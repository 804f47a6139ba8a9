#pragma once
// A game world with physics, navigation and animation over a 60 m square floor, and soldiers
// made the way the templates make them: agent, animator, range sensor, body capsule and EnemyAI,
// with hit boxes on request.
#include <memory>
#include <string>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "game/core/ai_enums.h"
#include "game/core/application_controller.h"
#include "game/core/modes.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_damage_script.h"
#include "platform/sensor/range_sensor.h"
#include "tests/game/game_fixture.h"

namespace testing_support {

class SoldierFixture : public GameFixture {
protected:
  SoldierFixture();
  ~SoldierFixture() override;

  // A soldier standing at `position` with agent, animator (the fixture's controller), sensor,
  // body capsule and EnemyAI. It starts on the next step.
  game::EnemyAI& MakeSoldier(const std::string& name, engine::Vec3 position);
  // A template of such a soldier, for copies.
  game::EnemyAI& MakeSoldierTemplate(const std::string& name);
  // A hit box of `soldier`: a child named `name` with a box collider and a hit box script for `part`.
  engine::Collider& AddHitBox(game::EnemyAI& soldier, const std::string& name, game::EnemyDamageScript::Bodypart part);
  // An object tagged "Player" with a body capsule.
  engine::GameObject& MakePlayer(engine::Vec3 position);
  // An opponent of an enemy soldier: a capsule on the friendly layer.
  engine::GameObject& MakeFriendlyBody(const std::string& name, engine::Vec3 position);
  // Steps until the soldiers made so far have picked their opening state (just past 2 s after
  // their start).
  void StepPastFindPlayer();
  // Empty points of a route, at these positions.
  engine::GameObject& MakePoint(const std::string& name, engine::Vec3 position);
  void SelectControlType(game::ControlType type) { game::ApplicationController::SelectedControlType = type; }

  // Gives `soldier` the parts of a soldier.
  game::EnemyAI& Equip(engine::GameObject& soldier);

  static engine::NavMeshAgent& AgentOf(game::EnemyAI& soldier);
  static engine::Animator& AnimatorOf(game::EnemyAI& soldier);
  // The layer-0 animation state's name.
  static std::string_view AnimationState(game::EnemyAI& soldier);

  engine::PhysicsSystem physics{world};
  engine::NavigationSystem navigation{world};
  engine::AnimationSystem animation{world};
  std::unique_ptr<engine::AnimatorControllerAsset> controller;
};

}  // namespace testing_support
