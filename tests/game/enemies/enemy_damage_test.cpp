// A soldier's hit boxes, health and death: the damage of each body part, a blast over several hit
// boxes, the death sequence with its single kill report, the alert a hit raises in Sniper mode,
// the health query, the ragdoll lists, and messages whose argument a receiver cannot take.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "game/core/enemy_manager.h"
#include "game/core/gameplay_controller.h"
#include "game/core/script_localization.h"
#include "game/enemies/drone_enemy_ai_manager.h"
#include "platform/hudmarkers/marker_element.h"
#include "tests/game/enemies/missile_blast.h"
#include "tests/game/enemies/soldier_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::LogLevel;
using engine::Vec3;
using game::AiBehavior;
using game::ControlType;
using game::EnemyAI;
using Part = game::EnemyDamageScript::Bodypart;

constexpr Part kParts[] = {Part::Head, Part::Body, Part::RightArm, Part::LeftArm, Part::RightLeg, Part::LeftLeg};

std::string PartName(Part part) { return std::string(engine::EnumNames<Part>::names[static_cast<int>(part)]); }

class EnemyDamageTest : public testing_support::SoldierFixture {
protected:
  EnemyDamageTest() {
    world.CreateObject("Gameplay").AddComponent<game::GameplayController>();
    priorityReports = game::EnemyManager::CheckPrioritykillDelegates.Subscribe(
        std::function<void(int, bool)>([this](int id, bool countable) { reports.emplace_back(id, countable); }));
    // The named report comes first, so a listener has the unit before the wave moves on.
    killReports = game::EnemyManager::killReported.Subscribe([this](const GameObject* unit, int id, bool) {
      killedUnits.push_back(unit->name + " " + std::to_string(id) + " before " + std::to_string(reports.size()));
    });
  }
  ~EnemyDamageTest() override {
    game::EnemyManager::killReported.Unsubscribe(killReports);
    game::EnemyManager::CheckPrioritykillDelegates.Unsubscribe(priorityReports);
  }
  // Kills counted by the level's GameplayController.
  static int Kills() { return game::GameplayController::enemiesKilled; }

  // A soldier with a hit box for each body part, named after the part; not started yet.
  EnemyAI& MakeTarget(float maxHealth = 100.0f) {
    EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
    soldier.healthBehavior.maxHealth = maxHealth;
    for (Part part : kParts) boxes[part] = &AddHitBox(soldier, PartName(part), part);
    return soldier;
  }
  // The same, started (its health set).
  EnemyAI& StartedTarget(float maxHealth = 100.0f) {
    EnemyAI& soldier = MakeTarget(maxHealth);
    Step();
    return soldier;
  }
  // "Damage" to the hit box with its own collider, as the player's shot sends it.
  void Shoot(Part part) { boxes.at(part)->gameObject().SendMessage(game::ScriptLocalization::Damage, boxes.at(part)); }
  // Whether the "HitReaction" trigger is set, clearing it for the next check.
  bool TakeHitReaction(EnemyAI& soldier) {
    engine::Animator& animator = AnimatorOf(soldier);
    const bool set = animator.GetBool(soldier.HitReaction);
    animator.ResetTrigger(soldier.HitReaction);
    return set;
  }
  int Deaths() const {
    int count = 0;
    for (const auto& line : log.Lines()) count += line.text.starts_with("ai_death ") ? 1 : 0;
    return count;
  }

  std::map<Part, Collider*> boxes;
  std::vector<std::pair<int, bool>> reports;  // death reports: (EnemyID, Countable)
  std::vector<std::string> killedUnits;       // named reports: "<object> <EnemyID> before <reports>"
  engine::SubscriptionId killReports;
  engine::SubscriptionId priorityReports;
};

struct PartCase {
  Part part;
  float healthAfter;  // of a 100-health soldier
  bool dead;
};

class PartDamageTest : public EnemyDamageTest, public testing::WithParamInterface<PartCase> {};

// The damage depends on the body part alone: a head or body hit kills a 100-health soldier, an arm
// or leg hit leaves 20.
TEST_P(PartDamageTest, OneHitTakesThePartsDamage) {
  EnemyAI& soldier = StartedTarget();
  Shoot(GetParam().part);
  EXPECT_FLOAT_EQ(soldier.healthBehavior.currentHealth, GetParam().healthAfter);
  EXPECT_EQ(soldier.healthBehavior.isDead, GetParam().dead);
  EXPECT_TRUE(TakeHitReaction(soldier));
  EXPECT_EQ(Kills(), GetParam().dead ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Bodyparts, PartDamageTest,
                         testing::Values(PartCase{Part::Head, -50.0f, true}, PartCase{Part::Body, 0.0f, true},
                                         PartCase{Part::RightArm, 20.0f, false}, PartCase{Part::LeftArm, 20.0f, false},
                                         PartCase{Part::RightLeg, 20.0f, false}, PartCase{Part::LeftLeg, 20.0f, false}),
                         [](const testing::TestParamInfo<PartCase>& p) { return PartName(p.param.part); });

TEST_F(EnemyDamageTest, ALevelRecordsHealthOf300SurvivesTwoBodyHitsAndDiesAtTheThird) {
  EnemyAI& soldier = MakeTarget(300.0f);
  engine::Image& bar = soldier.gameObject().CreateChild("HealthBar").AddComponent<engine::Image>();
  soldier.healthBehavior.healthBar = &bar;
  Step();
  Shoot(Part::Body);
  EXPECT_NEAR(bar.fillAmount, 2.0f / 3.0f, 1e-6f);
  Shoot(Part::Body);
  EXPECT_FLOAT_EQ(soldier.healthBehavior.currentHealth, 100.0f);
  EXPECT_FALSE(soldier.healthBehavior.isDead);
  EXPECT_EQ(Kills(), 0);
  Shoot(Part::Body);
  EXPECT_TRUE(soldier.healthBehavior.isDead);
  EXPECT_FLOAT_EQ(bar.fillAmount, 0.0f);
  EXPECT_EQ(Kills(), 1);
}

TEST_F(EnemyDamageTest, WithHealth80AnArmHitKills) {
  EnemyAI& soldier = StartedTarget(80.0f);
  Shoot(Part::LeftArm);
  EXPECT_FLOAT_EQ(soldier.healthBehavior.currentHealth, 0.0f);  // 0 is not above 0
  EXPECT_TRUE(soldier.healthBehavior.isDead);
}

struct BlastCase {
  float maxHealth;
  int killingHit;  // 1-based among the four hit boxes; 0: the soldier survives
  float healthAfter;
};

class BlastTest : public EnemyDamageTest, public testing::WithParamInterface<BlastCase> {};

// A missile blast covers the soldier's body capsule (tagged "Enemy", no receiver) and four hit
// boxes: head, body and both legs, 150 + 100 + 80 + 80. The hit that kills runs the death once;
// the hits after it only trigger the hit reaction.
TEST_P(BlastTest, ABlastOverFourHitBoxesKillsOnce) {
  const BlastCase& c = GetParam();
  EnemyAI& soldier = StartedTarget(c.maxHealth);
  GameObject& missile = world.CreateObject("Missile");
  missile.SetTag("Rocket");
  Collider* missileBox = &missile.AddComponent<engine::BoxCollider>();
  Collider* capsule = soldier.gameObject().GetComponent<engine::CapsuleCollider>();

  testing_support::SendBlast({&capsule, 1}, missileBox, 500.0f);
  EXPECT_FALSE(TakeHitReaction(soldier));
  EXPECT_FLOAT_EQ(soldier.healthBehavior.currentHealth, c.maxHealth);

  const Part covered[] = {Part::Head, Part::Body, Part::LeftLeg, Part::RightLeg};
  for (int hit = 1; hit <= 4; ++hit) {
    testing_support::SendBlast({&boxes.at(covered[hit - 1]), 1}, missileBox, 500.0f);
    EXPECT_TRUE(TakeHitReaction(soldier)) << "hit " << hit;
    const bool killed = c.killingHit != 0 && hit >= c.killingHit;
    EXPECT_EQ(soldier.healthBehavior.isDead, killed) << "hit " << hit;
    EXPECT_EQ(Deaths(), killed ? 1 : 0) << "hit " << hit;
  }
  EXPECT_FLOAT_EQ(soldier.healthBehavior.currentHealth, c.healthAfter);
  EXPECT_EQ(Kills(), c.killingHit != 0 ? 1 : 0);
  EXPECT_EQ(reports.size(), c.killingHit != 0 ? 1u : 0u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Health, BlastTest,
                         testing::Values(BlastCase{100.0f, 1, -50.0f}, BlastCase{250.0f, 2, 0.0f},
                                         BlastCase{410.0f, 4, 0.0f}, BlastCase{420.0f, 0, 10.0f}),
                         [](const testing::TestParamInfo<BlastCase>& p) {
                           return "MaxHealth" + std::to_string(static_cast<int>(p.param.maxHealth));
                         });

// Everything the death does, in Drone mode, with a marker, a registry entry, a pushable body and
// an inactive part.
TEST_F(EnemyDamageTest, TheDeathSequence) {
  auto& registry = world.CreateObject("Registry").AddComponent<game::DroneEnemyAIManager>();
  EnemyAI& soldier = MakeTarget();
  GameObject& self = soldier.gameObject();
  soldier.EnemyID = 7;
  soldier.Countable = true;
  auto& marker = self.AddComponent<platform::hudmarkers::MarkerElement>();
  soldier.healthBehavior.markerElement = &marker;
  GameObject& holster = self.CreateChild("Holster");
  holster.SetActive(false);
  // A free body above the soldier, where nothing touches it; the only rigid body on the soldier.
  GameObject& pack = self.CreateChild("Pack");
  pack.transform().SetLocalPosition({0.0f, 4.0f, 0.0f});
  pack.AddComponent<engine::SphereCollider>().radius(0.2f);
  auto& packBody = pack.AddComponent<engine::Rigidbody>();
  packBody.useGravity = false;
  Step();
  registry.listOfEnemyAiAgents = {&self};
  holster.layer = 15;
  soldier.IsFire = true;
  ASSERT_EQ(self.layer, 15);

  Shoot(Part::Head);
  EXPECT_TRUE(soldier.healthBehavior.isDead);
  EXPECT_TRUE(AgentOf(soldier).isStopped());
  EXPECT_FALSE(soldier.IsFire);
  EXPECT_TRUE(registry.listOfEnemyAiAgents.empty());
  EXPECT_EQ(reports, (std::vector<std::pair<int, bool>>{{7, true}}));
  EXPECT_EQ(killedUnits, std::vector<std::string>{"Soldier 7 before 0"});
  EXPECT_EQ(Kills(), 1);
  EXPECT_FALSE(marker.HasCompassMarker());
  EXPECT_TRUE(marker.IsDestroying());
  EXPECT_TRUE(AnimatorOf(soldier).GetBool(soldier.Death));
  for (const GameObject* part : {&self, &holster, &pack, &boxes.at(Part::Head)->gameObject()}) {
    EXPECT_EQ(part->layer, 0) << part->name;
  }
  EXPECT_EQ(self.tag(), "Untagged");
  for (Part part : kParts) EXPECT_EQ(boxes.at(part)->gameObject().tag(), "HitBox");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "ai_death Soldier"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "total enemies killed 1"));

  Step();
  EXPECT_FALSE(soldier.healthBehavior.markerElement);
  EXPECT_EQ(AnimationState(soldier), "Death");
  EXPECT_TRUE(testing_support::Near(packBody.velocity(), Vec3(1.0f), 0.05f))  // 50 N on 1 kg for one 0.02 s step
      << testing_support::Show(packBody.velocity());

  // Later hits: the hit reaction, nothing else.
  TakeHitReaction(soldier);
  Shoot(Part::Body);
  EXPECT_TRUE(TakeHitReaction(soldier));
  EXPECT_FLOAT_EQ(soldier.healthBehavior.currentHealth, -50.0f);
  EXPECT_EQ(Kills(), 1);
  EXPECT_EQ(reports.size(), 1u);

  const engine::ObjectId id = self.Id();
  StepSeconds(8.8);  // 8.84 s after the death
  EXPECT_TRUE(engine::Object::IsAlive(id));
  StepSeconds(0.2);
  EXPECT_FALSE(engine::Object::IsAlive(id));
  EXPECT_EQ(Kills(), 1);
}

TEST_F(EnemyDamageTest, WithoutAGameplayControllerTheDeathCountsNoKill) {
  EnemyAI& soldier = StartedTarget();
  engine::Destroy(world.Find("Gameplay")->GetComponent<game::GameplayController>()->gameObject());
  Step();
  Shoot(Part::Head);
  EXPECT_TRUE(soldier.healthBehavior.isDead);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(Kills(), 0);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "total enemies killed"));
  EXPECT_EQ(soldier.gameObject().tag(), "Untagged");
}

TEST_F(EnemyDamageTest, OutsideDroneModeTheRegistryKeepsTheDead) {
  SelectControlType(ControlType::Tank);
  auto& registry = world.CreateObject("Registry").AddComponent<game::DroneEnemyAIManager>();
  EnemyAI& soldier = StartedTarget();
  registry.listOfEnemyAiAgents = {&soldier.gameObject()};
  Shoot(Part::Head);
  EXPECT_TRUE(soldier.healthBehavior.isDead);
  EXPECT_EQ(registry.listOfEnemyAiAgents.size(), 1u);
}

struct AlertCase {
  ControlType mode;
  Part part;
  bool alerted;  // 1 s after the hit
};

class HitAlertTest : public EnemyDamageTest, public testing::WithParamInterface<AlertCase> {};

// In Sniper mode a hit alerts the soldier 1 s later (here: it cowers, its customHitState); an
// alert that comes after the death does nothing. Other modes raise no alert.
TEST_P(HitAlertTest, ASniperHitAlertsOneSecondLater) {
  const AlertCase& c = GetParam();
  SelectControlType(c.mode);
  EnemyAI& soldier = MakeTarget();
  StepPastFindPlayer();
  ASSERT_EQ(soldier.aiBehavior(), AiBehavior::Idle);
  log.Clear();
  Shoot(c.part);
  Step();
  EXPECT_EQ(AnimationState(soldier), c.part == Part::Head ? "Death" : "Hit Reaction");
  StepSeconds(0.9);
  EXPECT_FALSE(soldier.IsHit);
  StepSeconds(0.2);
  EXPECT_EQ(soldier.IsHit, c.alerted);
  EXPECT_EQ(soldier.aiBehavior(), c.alerted ? AiBehavior::Scared : AiBehavior::Idle);
}

INSTANTIATE_TEST_SUITE_P(Modes, HitAlertTest,
                         testing::Values(AlertCase{ControlType::Sniper, Part::RightLeg, true},
                                         AlertCase{ControlType::Sniper, Part::Head, false},
                                         AlertCase{ControlType::Drone, Part::RightLeg, false}),
                         [](const testing::TestParamInfo<AlertCase>& p) {
                           return std::string(p.param.mode == ControlType::Sniper ? "Sniper" : "Drone") +
                                  PartName(p.param.part);
                         });

TEST_F(EnemyDamageTest, ASniperLegHitLeaves20Health) {
  SelectControlType(ControlType::Sniper);
  EnemyAI& soldier = StartedTarget();
  Shoot(Part::LeftLeg);
  EXPECT_FLOAT_EQ(soldier.healthBehavior.currentHealth, 20.0f);
  EXPECT_TRUE(soldier.IsInvoking("OnRayCastAlertReceived"));
}

// What the senders of the message table deliver to a hit box or to the soldier itself: only a
// "Damage" carrying a hit box's collider is taken; every other argument is skipped without a
// fault, and the other messages have no receiver on a soldier.
TEST_F(EnemyDamageTest, MessagesAReceiverCannotTakeChangeNothing) {
  EnemyAI& soldier = StartedTarget();
  GameObject& head = boxes.at(Part::Head)->gameObject();
  Collider* floor = world.Find("Floor")->GetComponent<Collider>();
  const engine::RaycastHit rayHit{.collider = boxes.at(Part::Head)};
  Collider* none = nullptr;
  const std::vector<engine::MessageArg> arguments = {
      {}, 100, 100.5f, true, Vec3(1.0f), "Head", &head, none, floor, rayHit,
  };
  using game::ScriptLocalization;
  for (GameObject* target : {&head, &soldier.gameObject()}) {
    for (const engine::MessageArg& arg : arguments) {
      for (std::string_view message :
           {ScriptLocalization::Damage, ScriptLocalization::DamageFromRocket, ScriptLocalization::DamageFromTank,
            ScriptLocalization::MainBody_Damaged, ScriptLocalization::PlayerDamage}) {
        target->SendMessage(message, arg);
        target->SendMessageUpwards(message, arg);
      }
    }
  }
  EXPECT_FLOAT_EQ(soldier.healthBehavior.currentHealth, 100.0f);
  EXPECT_FALSE(TakeHitReaction(soldier));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(EnemyDamageTest, AHitBeforeTheSoldierStartsIsIgnoredWithAWarning) {
  EnemyAI& soldier = MakeTarget();
  Shoot(Part::Head);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "EnemyAI on 'Soldier' was hit before it started; the hit is ignored"));
  Step();
  EXPECT_FLOAT_EQ(soldier.healthBehavior.currentHealth, 100.0f);
  EXPECT_FALSE(soldier.healthBehavior.isDead);
}

TEST_F(EnemyDamageTest, TheHitBoxesOfARefusedSoldierTakeNoDamage) {
  GameObject& broken = world.CreateObject("Broken");  // no agent: the soldier refuses to work
  broken.AddComponent<engine::Animator>().controller = controller.get();
  auto& soldier = broken.AddComponent<EnemyAI>();
  Collider& box = AddHitBox(soldier, "Head", Part::Head);
  Step();
  ASSERT_TRUE(soldier.IsRefused());
  log.Clear();
  box.gameObject().SendMessage(game::ScriptLocalization::Damage, &box);
  EXPECT_FALSE(soldier.healthBehavior.isDead);
  EXPECT_EQ(Kills(), 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EnemyDamageTest, AHitBoxWithAPartOutsideTheSixPlaysTheReactionOnly) {
  EnemyAI& soldier = MakeTarget();
  Collider& odd = AddHitBox(soldier, "Odd", static_cast<Part>(9));
  Step();
  odd.gameObject().SendMessage(game::ScriptLocalization::Damage, &odd);
  EXPECT_TRUE(TakeHitReaction(soldier));
  EXPECT_FLOAT_EQ(soldier.healthBehavior.currentHealth, 100.0f);
  EXPECT_FLOAT_EQ(soldier.CaculateHealth({.collider = &odd}), 0.0f);
}

TEST_F(EnemyDamageTest, CaculateHealthTellsWhatAHitWouldLeaveWithoutTakingIt) {
  EnemyAI& soldier = StartedTarget();
  EXPECT_FLOAT_EQ(soldier.CaculateHealth({.collider = boxes.at(Part::Head)}), -50.0f);
  EXPECT_TRUE(TakeHitReaction(soldier));
  EXPECT_FLOAT_EQ(soldier.CaculateHealth({.collider = boxes.at(Part::RightLeg)}), 20.0f);
  EXPECT_FLOAT_EQ(soldier.healthBehavior.currentHealth, 100.0f);
  TakeHitReaction(soldier);
  EXPECT_FLOAT_EQ(soldier.CaculateHealth({.collider = world.Find("Floor")->GetComponent<Collider>()}), 0.0f);
  EXPECT_FALSE(TakeHitReaction(soldier));
  EXPECT_FALSE(soldier.healthBehavior.isDead);
}

TEST_F(EnemyDamageTest, AddRagdollItemsListsThePartsOfTheActiveTree) {
  EnemyAI& soldier = MakeTarget();
  GameObject& pelvis = soldier.gameObject().CreateChild("Pelvis");
  pelvis.AddComponent<engine::SphereCollider>();
  auto& body = pelvis.AddComponent<engine::Rigidbody>();
  GameObject& spare = soldier.gameObject().CreateChild("Spare");
  spare.AddComponent<engine::SphereCollider>();
  spare.AddComponent<engine::Rigidbody>();
  spare.SetActive(false);

  soldier.AddRagdollItems();
  const game::HealthBehavior& health = soldier.healthBehavior;
  ASSERT_EQ(health.rb.size(), 1u);
  EXPECT_EQ(health.rb[0].Get(), &body);
  EXPECT_EQ(health.EnemyDamageScripts.size(), 6u);
  EXPECT_EQ(health.colliders.size(), 8u);  // the capsule, six boxes and the pelvis
}

TEST_F(EnemyDamageTest, TheRagdollRestsWhileTheSoldierLives) {
  EnemyAI& soldier = MakeTarget();
  GameObject& pelvis = soldier.gameObject().CreateChild("Pelvis");
  pelvis.AddComponent<engine::SphereCollider>();
  auto& body = pelvis.AddComponent<engine::Rigidbody>();
  soldier.healthBehavior.rb = {&body};
  AnimatorOf(soldier).enabled(false);
  Step();
  EXPECT_TRUE(body.isKinematic);
  EXPECT_TRUE(AnimatorOf(soldier).enabled());
  Shoot(Part::Head);
  Step();
  EXPECT_TRUE(body.isKinematic);  // the death is the animation and the push, not the ragdoll
}

}  // namespace
