// The drone-level soldier: its opening states, the 5 s cower after a hit, its rifle's bursts and
// reload, and the ragdoll at death.
#include "game/enemies/drone_enemy_ai.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "game/core/enemy_manager.h"
#include "tests/game/enemies/soldier_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::DroneEnemyAI;
using game::DroneEnemyAi_Behavior;
using game::DroneEnemyCustomState;
using game::EnemyDamageScript;
using testing_support::EventCounter;

// Each test builds its soldier with MakeDroneSoldier, then steps the world so that it starts.
// HeadHit and HeadBody look up the child by the name "Head", so that name has to stay in step with
// the one given in MakeDroneSoldier.
class DroneEnemyTest : public testing_support::SoldierFixture {
protected:
  // A drone-level soldier at `position` with a kinematic head body; it starts on the next step.
  DroneEnemyAI& MakeDroneSoldier(const char* name, Vec3 position, DroneEnemyCustomState opening) {
    GameObject& soldier = world.CreateObject(name);
    soldier.transform().SetPosition(position);
    soldier.AddComponent<engine::NavMeshAgent>().speed = 4.0f;
    soldier.AddComponent<engine::Animator>().controller = controller.get();
    soldier.AddComponent<engine::SphereCollider>();
    GameObject& head = soldier.CreateChild("Head");
    head.transform().SetLocalPosition({0.0f, 1.6f, 0.0f});
    head.AddComponent<engine::Rigidbody>();
    head.AddComponent<engine::BoxCollider>().size({0.4f, 0.4f, 0.4f});
    head.AddComponent<EnemyDamageScript>().bodypart = EnemyDamageScript::Bodypart::Head;
    GameObject& muzzle = soldier.CreateChild("Muzzle");
    muzzle.transform().SetLocalPosition({0.0f, 1.6f, 0.5f});
    auto& ai = soldier.AddComponent<DroneEnemyAI>();
    // Set before the first step, because the soldier enters its opening state when it starts. The
    // target stays unset here; a test that wants one assigns it before stepping.
    ai.customState = opening;
    ai.shootBehavior.firepoint = &muzzle;
    return ai;
  }

  // A hit on `soldier`'s head as another drone-level shooter's ray delivers it, from -z.
  engine::RaycastHit HeadHit(DroneEnemyAI& soldier) {
    engine::RaycastHit hit;
    hit.collider = soldier.gameObject().transform().Find("Head")->Owner().GetComponent<engine::Collider>();
    hit.rigidbody = hit.collider->attachedRigidbody();
    // The point is the head's own position, not a spot on the box's surface. The normal faces the
    // shooter at -z, so a push from this hit goes towards +z.
    hit.point = hit.collider->transform().Position();
    hit.normal = {0.0f, 0.0f, -1.0f};
    return hit;
  }

  static engine::Animator& Anim(DroneEnemyAI& soldier) { return *soldier._animator; }
  static engine::Rigidbody& HeadBody(DroneEnemyAI& soldier) {
    return *soldier.gameObject().transform().Find("Head")->Owner().GetComponent<engine::Rigidbody>();
  }
};

TEST_F(DroneEnemyTest, ItOpensInItsStateAtOnceAndStaysIdleForAShootWithoutTarget) {
  DroneEnemyAI& idle = MakeDroneSoldier("Idle", {0.0f, 0.0f, 0.0f}, DroneEnemyCustomState::Idle);
  DroneEnemyAI& shooter = MakeDroneSoldier("Shooter", {4.0f, 0.0f, 0.0f}, DroneEnemyCustomState::Shoot);
  DroneEnemyAI& aimed = MakeDroneSoldier("Aimed", {-4.0f, 0.0f, 0.0f}, DroneEnemyCustomState::Shoot);
  // This target is the only setting that separates "Aimed" from "Shooter": both open with Shoot,
  // and the one without a target ends the step in Idle.
  aimed.target = &MakePoint("Target", {-4.0f, 1.0f, 20.0f});
  Step();
  EXPECT_EQ(idle.aiBehavior(), DroneEnemyAi_Behavior::Idle);
  EXPECT_EQ(shooter.aiBehavior(), DroneEnemyAi_Behavior::Idle);
  EXPECT_EQ(aimed.aiBehavior(), DroneEnemyAi_Behavior::Shoot);
  EXPECT_TRUE(HeadBody(idle).isKinematic) << "the ragdoll rests while the soldier lives";
  // MakeDroneSoldier adds the sphere without setting it up, so the trigger flag and the 0.1 radius
  // have to come from the soldier's start.
  EXPECT_TRUE(idle.gameObject().GetComponent<engine::SphereCollider>()->isTrigger());
  EXPECT_FLOAT_EQ(idle.gameObject().GetComponent<engine::SphereCollider>()->radius(), 0.1f);
}

TEST_F(DroneEnemyTest, AHitMakesItCowerFiveSecondsFromTheFirstHitThenShoot) {
  DroneEnemyAI& soldier = MakeDroneSoldier("Soldier", {0.0f, 0.0f, 0.0f}, DroneEnemyCustomState::Idle);
  // One head hit costs 150 (1000 to 850), so the two hits leave 700 and the soldier lives through
  // the whole cower. It is set before the step so that the start fills the health from it.
  soldier.healthBehavior.maxhealth = 1000.0f;
  Step();
  soldier.OnRaycastDamageReceived(HeadHit(soldier));
  EXPECT_FLOAT_EQ(soldier.healthBehavior.currentHealth, 850.0f);
  EXPECT_EQ(soldier.aiBehavior(), DroneEnemyAi_Behavior::Aim);
  StepSeconds(1.0);
  EXPECT_TRUE(Anim(soldier).GetBool(soldier._scared));
  soldier.OnRaycastDamageReceived(HeadHit(soldier));  // a second hit does not prolong it
  // 1.0 + 3.9 puts this check 4.9 s after the first hit, and the next one at 5.1 s. Had the second
  // hit restarted the 5 s, the cower would last until 6.0 s and the Shoot check would fail.
  StepSeconds(3.9);
  EXPECT_EQ(soldier.aiBehavior(), DroneEnemyAi_Behavior::Aim);
  StepSeconds(0.2);
  EXPECT_EQ(soldier.aiBehavior(), DroneEnemyAi_Behavior::Shoot);
  EXPECT_FALSE(Anim(soldier).GetBool(soldier._scared));
}

TEST_F(DroneEnemyTest, ItEmptiesItsMagazineInWellUnderASecondReloadsAndFiresAgain) {
  DroneEnemyAI& soldier = MakeDroneSoldier("Shooter", {0.0f, 0.0f, 0.0f}, DroneEnemyCustomState::Shoot);
  soldier.target = &MakePoint("Target", {0.0f, 1.6f, 25.0f});
  Step();
  game::DroneEnemyShootBehavior& rifle = soldier.shootBehavior;
  EXPECT_EQ(rifle.currentAmmo, 9) << "the opening action fires at once";
  // 0.0 stands for "not seen yet". That works because the first step has already moved the clock
  // past zero.
  double emptied = 0.0, refilled = 0.0;
  int shotsPerStep = 0;
  while (world.time.time < 4.0) {
    const int before = rifle.currentAmmo;
    Step();
    // A reload makes the difference negative, and the maximum ignores it, so only rounds fired
    // count.
    shotsPerStep = std::max(shotsPerStep, before - rifle.currentAmmo);
    if (emptied == 0.0 && rifle.currentAmmo == 0) emptied = world.time.time;
    // The refill counts only once the magazine has been seen empty, and only its first moment is
    // kept, so later cycles don't move either time.
    if (emptied != 0.0 && refilled == 0.0 && rifle.currentAmmo == rifle.maxAmmo) refilled = world.time.time;
  }
  EXPECT_EQ(shotsPerStep, 1);
  // If the magazine never emptied, both times would stay 0.0 and this line would pass; the next
  // check then fails on a difference of 0.
  EXPECT_LT(emptied, 0.8);
  EXPECT_GE(refilled - emptied, 0.5);  // at least 0.5 s, and as long as the reload clip plays (1.5 s)
  EXPECT_GT(refilled - emptied, 1.4);
  EXPECT_LT(rifle.currentAmmo, rifle.maxAmmo) << "it fires again after the reload";
}

TEST_F(DroneEnemyTest, AHeadHitDropsTheRagdollAndRemovesTheSoldierWithoutAKill) {
  // The counter is in place before the soldier exists, so a kill reported at any point of its life
  // would be counted.
  EventCounter<const GameObject*, int, bool> kills(game::EnemyManager::killReported);
  DroneEnemyAI& soldier = MakeDroneSoldier("Victim", {0.0f, 0.0f, 0.0f}, DroneEnemyCustomState::Idle);
  Step();
  // Taken while the soldier still stands, as the reference for the fall measured a second after
  // the hit.
  const float headHeight = HeadBody(soldier).transform().Position().y;
  soldier.OnRaycastDamageReceived(HeadHit(soldier));
  EXPECT_LE(soldier.healthBehavior.currentHealth, 0.0f);
  EXPECT_FALSE(HeadBody(soldier).isKinematic);
  EXPECT_FALSE(Anim(soldier).enabled());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ai_death Victim"));
  StepSeconds(1.0);
  EXPECT_LT(HeadBody(soldier).transform().Position().y, headHeight - 0.5f) << "the body falls";
  EXPECT_GT(HeadBody(soldier).transform().Position().z, 0.1f) << "pushed away from the shooter";
  // 1.0 + 4.1 makes 5.1 s since death. The body was still there at 1.0 s, where its position was
  // read, so the removal falls between the two.
  StepSeconds(4.1);
  EXPECT_EQ(world.Find("Victim"), nullptr);
  EXPECT_EQ(kills.count, 0);
}

TEST_F(DroneEnemyTest, ATankHitReleasesTheRagdollWithoutAPush) {
  DroneEnemyAI& soldier = MakeDroneSoldier("Victim", {0.0f, 0.0f, 0.0f}, DroneEnemyCustomState::Idle);
  Step();
  soldier.gameObject().SendMessage("DamageFromTank", engine::MessageArg(60.0f));
  EXPECT_FLOAT_EQ(soldier.healthBehavior.currentHealth, 40.0f);
  EXPECT_TRUE(HeadBody(soldier).isKinematic);
  // The first message carries a float and this one an int, so the receiver has to accept both.
  // Health goes from 100 to 40 to -20, and only the second hit frees the head body.
  soldier.gameObject().SendMessage("DamageFromTank", engine::MessageArg(60));
  EXPECT_FALSE(HeadBody(soldier).isKinematic);
  StepSeconds(1.0);
  // The head hit moves the body more than 0.1 along z in the same second; here it may drift 0.05
  // at most.
  EXPECT_NEAR(HeadBody(soldier).transform().Position().z, 0.0f, 0.05f);
  StepSeconds(4.1);
  EXPECT_EQ(world.Find("Victim"), nullptr);
}

TEST_F(DroneEnemyTest, ARunOfTwoPointsEndsIdleNearTheSecond) {
  DroneEnemyAI& soldier = MakeDroneSoldier("Runner", {0.0f, 0.0f, 0.0f}, DroneEnemyCustomState::Run);
  soldier.runBehavior.RunPath = {&MakePoint("A", {6.0f, 0.0f, 0.0f}), &MakePoint("B", {6.0f, 0.0f, 8.0f})};
  soldier.runBehavior.runSpeed = 5.0f;
  // The route is 6 + 8 = 14 units, about 2.8 s at speed 5. At 1 s the soldier is still on its way,
  // and at 7 s it has had ample time to arrive.
  StepSeconds(1.0);
  EXPECT_EQ(soldier.aiBehavior(), DroneEnemyAi_Behavior::Run);
  StepSeconds(6.0);
  EXPECT_EQ(soldier.aiBehavior(), DroneEnemyAi_Behavior::Idle);
  EXPECT_LT(engine::Length(soldier.transform().Position() - Vec3(6.0f, 0.0f, 8.0f)), 2.0f);
}

TEST_F(DroneEnemyTest, APatrolWaitsThreeSecondsOnceThenWalksItsRoute) {
  DroneEnemyAI& soldier = MakeDroneSoldier("Patrol", {0.0f, 0.0f, 0.0f}, DroneEnemyCustomState::Patrolling);
  soldier.patrolBehaviour.PatrolPath = {&MakePoint("A", {8.0f, 0.0f, 0.0f}), &MakePoint("B", {0.0f, 0.0f, 0.0f})};
  soldier.patrolBehaviour.patrolSpeed = 4.0f;
  StepSeconds(2.9);
  EXPECT_LT(std::abs(soldier.transform().Position().x), 0.05f);
  StepSeconds(2.6);
  EXPECT_GT(soldier.transform().Position().x, 7.0f);
  // Point A is 8 units away, 2 s at speed 4, so the soldier gets there about 5 s in. A second wait
  // of 3 s would hold it near x = 8 until about 8 s, but this check at 7.9 s wants it most of the
  // way back.
  StepSeconds(2.4);
  EXPECT_LT(soldier.transform().Position().x, 3.0f) << "no pause at the first point";
}

}  // namespace
