/*
 * Builds the small world in which the soldier tests run: a flat floor with a navigation mesh, and
 * soldiers assembled in code with an animator controller reduced to a few states. The constructor
 * lays the floor and bakes the mesh, so a test can place soldiers at once. Placed soldiers and
 * soldier templates go through the same Equip, which gives them equal parts and values, and all of
 * them share the one controller the fixture owns. The other helpers add what a soldier reacts to,
 * such as hit boxes, a player, friendly bodies and route points.
 */
#include "tests/game/enemies/soldier_fixture.h"

#include <gtest/gtest.h>

#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "game/core/physics_layers.h"

namespace testing_support {
namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorParameterKind;
using engine::kAnyState;

// The states and parameters the soldier's code names, with the few transitions the tests use:
// a hit reaction that plays once on its trigger, the death on its trigger, cowering while "Scared"
// is set, a reload that plays once.
engine::AnimatorController SoldierController() {
  engine::AnimatorController c{.name = "TestSoldier"};
  // Only "Reload", "HitReaction" and "Death" drive a transition below. The other triggers exist so
  // that they can be set by name, but they move no state here.
  for (const char* trigger :
       {"Locomotion", "Sit", "Salute", "Aim", "Shoot", "Reload", "HitReaction", "Death", "AlertMirror"}) {
    c.parameters.push_back({.name = trigger, .kind = AnimatorParameterKind::Trigger});
  }
  c.parameters.push_back({.name = "Blend", .kind = AnimatorParameterKind::Float});
  c.parameters.push_back({.name = "Scared", .kind = AnimatorParameterKind::Bool});
  engine::AnimatorLayer layer{.name = "Base", .defaultState = "Locomotion"};
  // The lengths matter to the tests. With a reload of 1.5 s, the reload test finds it still
  // playing after 1.0 s and finished after 1.7 s.
  layer.states = {{.name = "Locomotion", .length = 1.0f, .loop = true}, {.name = "Hit Reaction", .length = 0.5f},
                  {.name = "Scared", .length = 1.0f, .loop = true},     {.name = "Reload", .length = 1.5f},
                  {.name = "Aim", .length = 1.0f, .loop = true},        {.name = "Death", .length = 1.5f}};
  // The transitions from any state let a hit, a reload or a death interrupt whatever is playing.
  // An exitTime of 1 with no condition leaves the state once its clip has played through. Cowering
  // is entered only from Locomotion and lasts as long as the bool stays set.
  layer.transitions = {
      {.from = kAnyState, .to = "Death", .conditions = {{.parameter = "Death", .mode = AnimatorConditionMode::IsTrue}}},
      {.from = kAnyState,
       .to = "Hit Reaction",
       .conditions = {{.parameter = "HitReaction", .mode = AnimatorConditionMode::IsTrue}}},
      {.from = kAnyState,
       .to = "Reload",
       .conditions = {{.parameter = "Reload", .mode = AnimatorConditionMode::IsTrue}}},
      {.from = "Hit Reaction", .to = "Locomotion", .exitTime = 1.0f},
      {.from = "Reload", .to = "Aim", .exitTime = 1.0f},
      {.from = "Locomotion",
       .to = "Scared",
       .conditions = {{.parameter = "Scared", .mode = AnimatorConditionMode::IsTrue}}},
      {.from = "Scared",
       .to = "Locomotion",
       .conditions = {{.parameter = "Scared", .mode = AnimatorConditionMode::IsFalse}}},
  };
  c.layers.push_back(std::move(layer));
  return c;
}

}  // namespace

// The controller asset is created first, as the soldiers made later point to it.
SoldierFixture::SoldierFixture() : controller(std::make_unique<engine::AnimatorControllerAsset>()) {
  controller->controller = SoldierController();
  game::NamePhysicsLayers(physics.physicsWorld());
  engine::GameObject& floor = world.CreateObject("Floor");
  floor.AddComponent<engine::NavMeshSurface>();
  auto& ground = floor.AddComponent<engine::BoxCollider>();
  // The box is 1 m thick and centred at -0.5, so its top lies at y = 0, and it reaches 30 m from
  // the origin along x and z. Points outside that have no floor under them.
  ground.size({60.0f, 1.0f, 60.0f});
  ground.center({0.0f, -0.5f, 0.0f});
  // The mesh is built from the floor, so this must come after the collider has its size and
  // centre.
  EXPECT_TRUE(navigation.BuildNow());
  // Drone is the default for these tests. One that needs another mode selects it before making its
  // soldiers.
  SelectControlType(game::ControlType::Drone);
}

SoldierFixture::~SoldierFixture() = default;

// The object is moved into place before Equip adds the agent, so the agent begins at the wanted
// position.
game::EnemyAI& SoldierFixture::MakeSoldier(const std::string& name, engine::Vec3 position) {
  engine::GameObject& soldier = world.CreateObject(name);
  soldier.transform().SetPosition(position);
  return Equip(soldier);
}

// The same soldier as a template, meant to be copied and therefore without a position.
game::EnemyAI& SoldierFixture::MakeSoldierTemplate(const std::string& name) {
  return Equip(world.CreateTemplate(name));
}

// Wires up by hand what a content template would bring along. No step runs here, so a test can
// still change any of these values before the soldier starts.
game::EnemyAI& SoldierFixture::Equip(engine::GameObject& soldier) {
  auto& agent = soldier.AddComponent<engine::NavMeshAgent>();
  agent.speed = 3.0f;
  auto& animator = soldier.AddComponent<engine::Animator>();
  // The fixture keeps ownership and all soldiers share this one asset, so a change to it would
  // show in each of them.
  animator.controller = controller.get();
  auto& sensor = soldier.AddComponent<platform::RangeSensor>();
  sensor.DetectsOnLayers = 1u << 14;  // friendly units, as an enemy template has it for Sniper levels
  auto& body = soldier.AddComponent<engine::CapsuleCollider>();
  body.center({0.0f, 1.0f, 0.0f});
  auto& ai = soldier.AddComponent<game::EnemyAI>();
  ai._detectionSensor = &sensor;
  // Distances in the tests are chosen around these 10 m: a body at 3 or 5 m is in range, a player
  // at (25, 0, 25), about 35 m off, is not.
  ai.sensorRange = 10.0f;
  ai.patrolBehaviour.patrolSpeed = 3.0f;
  ai.runBehavior.runSpeed = 4.0f;
  return ai;
}

// Returns the collider and not the object, because the "Damage" message carries the collider that
// was struck.
engine::Collider& SoldierFixture::AddHitBox(game::EnemyAI& soldier, const std::string& name,
                                            game::EnemyDamageScript::Bodypart part) {
  engine::GameObject& box = soldier.gameObject().CreateChild(name);
  auto& collider = box.AddComponent<engine::BoxCollider>();
  collider.size({0.3f, 0.3f, 0.3f});
  box.AddComponent<game::EnemyDamageScript>().bodypart = part;
  return collider;
}

engine::GameObject& SoldierFixture::MakePlayer(engine::Vec3 position) {
  engine::GameObject& player = world.CreateObject("Player");
  player.SetTag("Player");
  player.transform().SetPosition(position);
  player.AddComponent<engine::CapsuleCollider>().center({0.0f, 1.0f, 0.0f});
  return player;
}

// Layer 14 is the bit set in the mask Equip gives the sensor. On another layer the soldiers would
// not detect this body.
engine::GameObject& SoldierFixture::MakeFriendlyBody(const std::string& name, engine::Vec3 position) {
  engine::GameObject& body = world.CreateObject(name);
  body.SetTag("FriendlyAI");
  body.layer = 14;
  body.transform().SetPosition(position);
  body.AddComponent<engine::CapsuleCollider>().center({0.0f, 1.0f, 0.0f});
  return body;
}

// A bare position with no collider, so a route point neither blocks a soldier nor shows up as a
// body.
engine::GameObject& SoldierFixture::MakePoint(const std::string& name, engine::Vec3 position) {
  engine::GameObject& point = world.CreateObject(name);
  point.transform().SetPosition(position);
  return point;
}

// Simulated time moves on by 2.1 s, so a soldier with an opening route may already be under way
// when this returns.
void SoldierFixture::StepPastFindPlayer() { StepSeconds(2.1); }

// Only for soldiers made by this fixture, since the component is dereferenced without a check.
engine::NavMeshAgent& SoldierFixture::AgentOf(game::EnemyAI& soldier) {
  return *soldier.gameObject().GetComponent<engine::NavMeshAgent>();
}

engine::Animator& SoldierFixture::AnimatorOf(game::EnemyAI& soldier) {
  return *soldier.gameObject().GetComponent<engine::Animator>();
}

// Layer 0 is the only layer of the test controller. The view does not own its text, so compare it
// at once instead of keeping it.
std::string_view SoldierFixture::AnimationState(game::EnemyAI& soldier) {
  return AnimatorOf(soldier).GetCurrentAnimatorStateInfo(0).name;
}

}  // namespace testing_support
