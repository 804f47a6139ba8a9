// The soldier content: the three templates and their animator controller, and the range scene
// where a sentry walks its route until a friendly scout comes into sensor range.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/base/random.h"
#include "engine/content/content_library.h"
#include "engine/content/content_scene_source.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "game/core/physics_layers.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_damage_script.h"
#include "platform/sensor/range_sensor.h"
#include "tests/game/core/game_content.h"
#include "tests/game/game_fixture.h"

namespace {

using engine::GameObject;
using game::AiBehavior;
using game::EnemyAI;

// Runs the real content instead of hand-built soldiers: templates and scenes come from the game's
// content folder, and the physics, navigation and animation systems act on the fixture's world.
class SoldierContentTest : public testing_support::GameFixture {
protected:
  // The body runs after all members below are built, so it may use `physics` and `source`. It
  // names the layers and installs the scene source before a test loads anything, which lets a test
  // load a scene by its name.
  SoldierContentTest() {
    game::NamePhysicsLayers(physics.physicsWorld());
    source.Install(world);
  }

  // Every content error becomes a test failure with its own text, so a broken template shows its
  // cause and not just a failed check later on.
  GameObject& Template(const char* id) {
    engine::ContentErrors errors;
    GameObject* root = library.LoadTemplate(id, world, errors).value;
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    EXPECT_NE(root, nullptr) << id;
    return *root;
  }

  engine::PhysicsSystem physics{world};
  engine::NavigationSystem navigation{world};
  engine::AnimationSystem animation{world};
  // `library` must stay above `source`, which is built from it. Members are built in this order
  // and destroyed in reverse, so the source is gone before the library.
  engine::ContentLibrary library{testing_support::GameContentRoot()};
  engine::ContentSceneSource source{library};
};

// What sets one template apart from the others. `detects` is a bit mask of layers, while `layer`
// is a plain index.
struct TemplateCase {
  const char* id;
  const char* tag;
  int layer;
  bool friendly;
  game::WeaponType weapon;
  uint32_t detects;
};

class SoldierTemplateTest : public SoldierContentTest, public testing::WithParamInterface<TemplateCase> {};

// Checks the wiring between the parts as well as their presence. Pointers that are used further
// down are asserted, so a missing part ends the test instead of being dereferenced.
TEST_P(SoldierTemplateTest, ASoldierTemplateCarriesEveryPartTheAINeeds) {
  const TemplateCase& c = GetParam();
  GameObject& root = Template(c.id);
  EXPECT_EQ(root.tag(), c.tag);
  EXPECT_EQ(root.layer, c.layer);
  ASSERT_NE(root.GetComponent<engine::NavMeshAgent>(), nullptr);
  ASSERT_NE(root.GetComponent<engine::CapsuleCollider>(), nullptr);
  const auto* sensor = root.GetComponent<platform::RangeSensor>();
  ASSERT_NE(sensor, nullptr);
  EXPECT_EQ(sensor->DetectsOnLayers, c.detects);
  const auto* ai = root.GetComponent<EnemyAI>();
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->IsFriendlyAI, c.friendly);
  EXPECT_EQ(ai->WeaponType, c.weapon);
  // The reference must lead to the sensor on this same root, not merely to some sensor.
  EXPECT_EQ(ai->_detectionSensor.Get(), sensor);
  ASSERT_NE(ai->shootBehavior.firePoint.Get(), nullptr);
  EXPECT_EQ(ai->shootBehavior.firePoint->name, "MuzzlePoint");
  ASSERT_NE(ai->_sphereCollider.Get(), nullptr);

  const auto* animator = ai->Animator.Get();
  ASSERT_NE(animator, nullptr);
  // Each bone the weapon aiming lists must resolve to a transform in this skeleton.
  for (const game::HumanBone& bone : ai->weaponIk.humanBones) {
    EXPECT_NE(animator->GetBoneTransform(bone.bones), nullptr) << engine::BoneName(bone.bones);
  }

  std::vector<game::EnemyDamageScript*> hitBoxes;
  root.GetComponentsInChildren(hitBoxes, true);
  // One counter for each body part, indexed by the value of `bodypart`. A seventh part would need
  // a larger vector, or the increment below would write past its end.
  std::vector<int> perPart(6, 0);
  for (const game::EnemyDamageScript* box : hitBoxes) {
    EXPECT_EQ(box->gameObject().tag(), "HitBox");
    EXPECT_EQ(box->gameObject().layer, c.layer);
    EXPECT_NE(box->gameObject().GetComponent<engine::Collider>(), nullptr);
    ++perPart[static_cast<size_t>(box->bodypart)];
  }
  // A body part may have several hit boxes but not none.
  for (size_t part = 0; part < perPart.size(); ++part) EXPECT_GT(perPart[part], 0) << "body part " << part;

  // The ragdoll: a body on each hit box, kinematic while the soldier lives, and switched off so
  // that the resting parts ride on the soldier's one body (parts that are bodies of their own
  // would meet each other in every physics step, to no effect).
  EXPECT_EQ(ai->healthBehavior.rb.size(), hitBoxes.size());
  for (const auto& body : ai->healthBehavior.rb) {
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->isKinematic) << body->gameObject().name;
    EXPECT_FALSE(body->enabled()) << body->gameObject().name;
    EXPECT_NE(body->gameObject().GetComponent<game::EnemyDamageScript>(), nullptr) << body->gameObject().name;
  }
  ASSERT_TRUE(ai->healthBehavior.healthBar);
  EXPECT_FLOAT_EQ(ai->healthBehavior.healthBar->fillAmount, 1.0f);
}

// The masks cross over: enemies are on layer 15 and detect layer 14, the friendly soldier is on
// layer 14 and detects layer 15. Changing a layer on one side means changing the mask on the
// other.
INSTANTIATE_TEST_SUITE_P(
    Templates, SoldierTemplateTest,
    testing::Values(TemplateCase{"SoldierRifle", "Enemy", 15, false, game::WeaponType::Assault, 1u << 14},
                    TemplateCase{"SoldierRpg", "Enemy", 15, false, game::WeaponType::RocketLauncher, 1u << 14},
                    TemplateCase{"SoldierFriend", "FriendlyAI", 14, true, game::WeaponType::Assault, 1u << 15}),
    [](const testing::TestParamInfo<TemplateCase>& p) { return std::string(p.param.id); });

TEST_F(SoldierContentTest, TheControllerHasTheNamedStatesAndTheRifleEvents) {
  const auto* animator = Template("SoldierRifle").GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_TRUE(animator->controller);
  const engine::AnimatorController& controller = animator->controller->controller;
  EXPECT_TRUE(engine::FindControllerProblems(controller).empty());
  // Asserted, because everything below reads layer 0.
  ASSERT_EQ(controller.layers.size(), 1u);
  std::vector<std::string> states;
  for (const auto& state : controller.layers[0].states) states.push_back(state.name);
  // The states are looked up by name, so their order and any further states are free to change.
  for (const char* named : {"Locomotion", "Hit Reaction", "Scared", "Reload", "Shoot", "Aim", "Sit", "Salute"}) {
    EXPECT_NE(std::find(states.begin(), states.end(), named), states.end()) << named;
  }
  bool enables = false, disables = false;
  // Both events must occur somewhere in the layer. At which state or time they fire is not
  // checked.
  for (const auto& event : controller.layers[0].events) {
    enables = enables || event.method == "WeaponIkEnable";
    disables = disables || event.method == "WeaponIkDisable";
  }
  EXPECT_TRUE(enables);
  EXPECT_TRUE(disables);
}

// A copy's health parts point into the copy: its bar empties and its whole tree leaves the
// enemy layer when a head shot kills it.
TEST_F(SoldierContentTest, ACopiedSoldierDiesByAHeadShotOnItsOwnHitBox) {
  GameObject& copy = world.Instantiate(Template("SoldierRifle"), {0.0f, 0.0f, 0.0f}, engine::kIdentity);
  // One step lets the copy start before it is hit.
  Step();
  const EnemyAI& soldier = *copy.GetComponent<EnemyAI>();
  engine::Transform* head = copy.transform().Find("Hips/Spine/Chest/Neck/Head");
  ASSERT_NE(head, nullptr);
  auto* box = head->Owner().GetComponent<engine::Collider>();
  // Sent to the head object itself with its own collider, as a blast sends "Damage" to what it
  // strikes. This single message must kill, and no step runs before the checks.
  head->Owner().SendMessage("Damage", box);
  EXPECT_TRUE(soldier.healthBehavior.isDead);
  ASSERT_TRUE(soldier.healthBehavior.healthBar);
  // Comparing the roots shows that the bar belongs to the copy. A reference still pointing into
  // the template would have the template's root.
  EXPECT_EQ(&soldier.healthBehavior.healthBar->transform().Root(), &copy.transform());
  EXPECT_FLOAT_EQ(soldier.healthBehavior.healthBar->fillAmount, 0.0f);
  // The root and the deep head object are both checked, so moving only the root to layer 0 would
  // not pass.
  EXPECT_EQ(copy.layer, 0);
  EXPECT_EQ(head->Owner().layer, 0);
  for (const auto& body : soldier.healthBehavior.rb) {
    EXPECT_EQ(&body->transform().Root(), &copy.transform());
    EXPECT_TRUE(body->isKinematic);
  }
}

// The scout waits at its post, then stands at the ford, which lies in the sentry's sensor range
// only from its first route point, for the sentry's second visit there.
TEST_F(SoldierContentTest, TheSentryWalksItsRouteOnceRoundThenShootsTheScout) {
  // A fixed seed makes the random draws, and so the walk, the same in each run.
  engine::Random::Global().Seed(1);
  world.LoadSceneNow("SoldierRange");
  const EnemyAI* sentry = world.Find("Sentry")->GetComponent<EnemyAI>();
  // At most 2000 frames are run, and the loop stops at the first Shoot, so nothing that comes
  // later gets into the trace.
  for (int frame = 0; frame < 50 * 40 && sentry->aiBehavior() != AiBehavior::Shoot; ++frame) Step();
  std::vector<std::string> trace;
  // Only the sentry's patrol and state lines are kept, in the order they were logged. The scout's
  // own lines and other messages cannot disturb the comparison.
  for (const auto& line : log.Lines()) {
    if (line.text.starts_with("ai_patrol Sentry") || line.text.starts_with("ai_state Sentry")) {
      trace.push_back(line.text);
    }
  }
  // Point 0 appears twice: on the first visit the ford is still empty and the walk goes on, on the
  // second the scout is there and the patrol ends.
  EXPECT_EQ(trace, (std::vector<std::string>{"ai_state Sentry: Idle -> Patrolling", "ai_patrol Sentry: point 0",
                                             "ai_patrol Sentry: point 1", "ai_patrol Sentry: point 2",
                                             "ai_patrol Sentry: point 0", "ai_state Sentry: Patrolling -> Shoot"}));
  ASSERT_TRUE(sentry->target);
  // The target may be a part within the scout's tree, so the name is read from its root.
  EXPECT_EQ(sentry->target->transform().Root().Owner().name, "Scout");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
