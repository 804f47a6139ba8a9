// The soldier's state machine: the opening states, target choice by mode and soldier type, the
// alert rules, the physics-step guard, the aim, pause and resume, and the side a soldier takes.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/game_controller.h"
#include "game/core/level_data.h"
#include "game/enemies/drone_enemy_ai_manager.h"
#include "tests/game/enemies/soldier_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::AiBehavior;
using game::ControlType;
using game::CustomHitState;
using game::CustomStartState;
using game::EnemyAI;
using game::GameController;
using game::GameStatus;

// Adds nothing to the shared fixture; it gives the plain tests their suite name and the
// parameterised suites and PhysicsStepGuardTest a common base.
class EnemyAITest : public testing_support::SoldierFixture {};

// customState is what the soldier is given before its first step, and opening is the state
// expected once FindPlayer has run.
struct OpeningCase {
  CustomStartState customState;
  AiBehavior opening;
};

class OpeningStateTest : public EnemyAITest, public testing::WithParamInterface<OpeningCase> {};

// The template's state (Idle here) runs until FindPlayer enters the opening state at 2 s. In
// Sniper mode every soldier takes the player (out of sensor range) as its target, so Shoot keeps it.
TEST_P(OpeningStateTest, FindPlayerEntersTheOpeningStateOfCustomState) {
  SelectControlType(ControlType::Sniper);
  MakePlayer({0.0f, 0.0f, 20.0f});
  EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
  soldier.customState = GetParam().customState;
  // 1.9 s and then 0.2 s bracket the 2 s delay: the first check comes just before FindPlayer, the
  // second at 2.1 s.
  StepSeconds(1.9);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Idle);
  StepSeconds(0.2);
  EXPECT_EQ(soldier.aiBehavior(), GetParam().opening);
}

// The four RunAnd rows all open with Run; what follows the run is not told apart here. The Shoot
// row depends on the player being there as a target, since Shoot without one falls back to Idle.
INSTANTIATE_TEST_SUITE_P(SetStageOnStart, OpeningStateTest,
                         testing::Values(OpeningCase{CustomStartState::Idle, AiBehavior::Idle},
                                         OpeningCase{CustomStartState::Patrolling, AiBehavior::Patrolling},
                                         OpeningCase{CustomStartState::RunAndIdle, AiBehavior::Run},
                                         OpeningCase{CustomStartState::RunAndShoot, AiBehavior::Run},
                                         OpeningCase{CustomStartState::RunAndRun, AiBehavior::Run},
                                         OpeningCase{CustomStartState::RunAndSalute, AiBehavior::Run},
                                         OpeningCase{CustomStartState::Sit, AiBehavior::Sit},
                                         OpeningCase{CustomStartState::Shoot, AiBehavior::Shoot},
                                         OpeningCase{CustomStartState::ChaseEnemy, AiBehavior::ChaseEnemy},
                                         OpeningCase{CustomStartState::FollowPlayer, AiBehavior::FollowPlayer}));

TEST_F(EnemyAITest, TheTemplatesStateRunsForTheFirstTwoSeconds) {
  EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
  // Sit is written straight into the state, while customState asks for Patrolling. The two differ
  // so that the test can tell which of them is in force before and after 2 s.
  soldier.aiBehavior(AiBehavior::Sit);
  soldier.customState = CustomStartState::Patrolling;
  StepSeconds(1.9);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Sit);
  EXPECT_FLOAT_EQ(AgentOf(soldier).baseOffset, 0.5f);  // the sit action ran
  StepSeconds(0.2);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Patrolling);
  // Leaving Sit has to bring the agent's offset back from 0.5 to 0, or the soldier would patrol at
  // its sitting offset.
  EXPECT_FLOAT_EQ(AgentOf(soldier).baseOffset, 0.0f);
}

TEST_F(EnemyAITest, StateChangesAreLoggedWithTheObjectsName) {
  EnemyAI& soldier = MakeSoldier("Sentry", {0.0f, 0.0f, 0.0f});
  soldier.customState = CustomStartState::Sit;
  StepPastFindPlayer();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ai_state Sentry: Idle -> Sit"));
  // Cleared so that the next check sees only what the repeated Sit writes. It wants the whole log
  // empty, so a line of any kind would fail it.
  log.Clear();
  soldier.aiBehavior(AiBehavior::Sit);
  EXPECT_TRUE(log.Lines().empty());  // no change, no line
}

// getsPlayer and getsTarget are separate because neither implies the other: SniperFollower knows
// the player without a target, and DroneEnemyShoot has the target without the player.
struct FindPlayerCase {
  const char* name;
  ControlType mode;
  bool rocketSoldier;
  bool friendly;
  CustomStartState customState;
  bool getsPlayer;
  bool getsTarget;
  AiBehavior settled;  // the state a few steps after FindPlayer
};

class FindPlayerTest : public EnemyAITest, public testing::WithParamInterface<FindPlayerCase> {};

TEST_P(FindPlayerTest, PlayerAndTargetFollowModeAndSoldierType) {
  const FindPlayerCase& c = GetParam();
  SelectControlType(c.mode);
  GameObject& player = MakePlayer({0.0f, 0.0f, 20.0f});  // out of sensor range
  // The soldier is handed the address of this local record, so the record has to stay in scope
  // until the last step of the test.
  game::Enemies record;
  record.EnemySoldierType = c.rocketSoldier ? game::EnemySoldierType::RpgSoldier : game::EnemySoldierType::Soldier;
  EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
  soldier.enemiesData = &record;
  soldier.IsFriendlyAI = c.friendly;
  soldier.customState = c.customState;
  StepPastFindPlayer();
  // FindPlayer enters the opening state, and only a later step turns a Shoot without a target into
  // Idle. The extra steps let rows such as TankRiflemanShoot settle before the state is compared.
  Step(3);
  EXPECT_EQ(soldier.player.Get(), c.getsPlayer ? &player : nullptr);
  EXPECT_EQ(soldier.target.Get(), c.getsTarget ? &player : nullptr);
  // The weapon's aim has to follow the soldier's choice, including in the rows without a target,
  // where both are null.
  EXPECT_EQ(soldier.weaponIk.targetTransform.Get(), soldier.target.Get());
  EXPECT_EQ(soldier.aiBehavior(), c.settled);
}

// On drone levels the opening state matters as well as the side: an enemy opening with Shoot gets
// the player as target, while one opening with Idle, or a friendly soldier, gets none. On tank
// levels the rocket soldier gets the player and the rifleman does not. The names go into the test
// names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(ByModeAndType, FindPlayerTest,
                         testing::Values(FindPlayerCase{"SniperRifleman", ControlType::Sniper, false, false,
                                                        CustomStartState::Idle, true, true, AiBehavior::Idle},
                                         // A follower keeps no target but knows the player.
                                         FindPlayerCase{"SniperFollower", ControlType::Sniper, false, true,
                                                        CustomStartState::FollowPlayer, true, false,
                                                        AiBehavior::FollowPlayer},
                                         FindPlayerCase{"AntiAircraftRifleman", ControlType::AntiAircraft, false, false,
                                                        CustomStartState::Shoot, true, true, AiBehavior::Shoot},
                                         // Neither player nor target: Shoot finds no target and falls to Idle.
                                         FindPlayerCase{"TankRiflemanShoot", ControlType::Tank, false, false,
                                                        CustomStartState::Shoot, false, false, AiBehavior::Idle},
                                         FindPlayerCase{"TankRocketSoldier", ControlType::Tank, true, false,
                                                        CustomStartState::Shoot, true, true, AiBehavior::Shoot},
                                         FindPlayerCase{"DroneEnemyShoot", ControlType::Drone, false, false,
                                                        CustomStartState::Shoot, false, true, AiBehavior::Shoot},
                                         FindPlayerCase{"DroneFriendlyShoot", ControlType::Drone, false, true,
                                                        CustomStartState::Shoot, false, false, AiBehavior::Idle},
                                         FindPlayerCase{"DroneEnemyIdle", ControlType::Drone, false, false,
                                                        CustomStartState::Idle, false, false, AiBehavior::Idle}),
                         [](const testing::TestParamInfo<FindPlayerCase>& p) { return std::string(p.param.name); });

TEST_F(EnemyAITest, FindPlayerDrawsTheAnimationSpeedOnce) {
  EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
  StepPastFindPlayer();
  // The speed is drawn, so the test can only hold it to the range 0.75 to 1.2, and then check that
  // the animator runs at exactly the drawn value.
  EXPECT_GE(soldier.animatorSpeed, 0.75f);
  EXPECT_LE(soldier.animatorSpeed, 1.2f);
  EXPECT_FLOAT_EQ(AnimatorOf(soldier).speed(), soldier.animatorSpeed);
}

// isHit tells an ignored alert from one that merely leaves the state alone: IdleStaysIdle and
// PausedIgnores both end in Idle, but only the first marks the soldier as hit.
struct AlertCase {
  const char* name;
  AiBehavior before;
  CustomHitState customHitState;
  GameStatus status;
  AiBehavior after;
  bool isHit;
};

class AlertTest : public EnemyAITest, public testing::WithParamInterface<AlertCase> {};

TEST_P(AlertTest, AnAlertActsByCustomHitStateUnlessShooting) {
  const AlertCase& c = GetParam();
  EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
  soldier.aiBehavior(c.before);
  soldier.customHitState = c.customHitState;
  GameController::gameStatus(c.status);
  // No step runs before or after this call, so the new state and IsHit have to be set by the alert
  // itself, not by a later physics step.
  soldier.OnRayCastAlertReceived();
  EXPECT_EQ(soldier.aiBehavior(), c.after);
  EXPECT_EQ(soldier.IsHit, c.isHit);
}

// The rows cover both sides of the status rule: INGAME and MENU let an alert act, PAUSED and
// GAMEOVER drop it. ShootIgnores runs under INGAME, so its refusal comes from the state and not
// from the status.
INSTANTIATE_TEST_SUITE_P(OnRayCastAlertReceived, AlertTest,
                         testing::Values(AlertCase{"IdleScared", AiBehavior::Idle, CustomHitState::Scared,
                                                   GameStatus::INGAME, AiBehavior::Scared, true},
                                         AlertCase{"IdleStaysIdle", AiBehavior::Idle, CustomHitState::Idle,
                                                   GameStatus::INGAME, AiBehavior::Idle, true},
                                         AlertCase{"PatrolRunAndIdle", AiBehavior::Patrolling,
                                                   CustomHitState::RunAndIdle, GameStatus::INGAME, AiBehavior::Run,
                                                   true},
                                         AlertCase{"SitRunAndShoot", AiBehavior::Sit, CustomHitState::RunAndShoot,
                                                   GameStatus::MENU, AiBehavior::Run, true},
                                         AlertCase{"IdleRunAndRun", AiBehavior::Idle, CustomHitState::RunAndRun,
                                                   GameStatus::INGAME, AiBehavior::Run, true},
                                         // Shooting ignores alerts altogether, IsHit included.
                                         AlertCase{"ShootIgnores", AiBehavior::Shoot, CustomHitState::Scared,
                                                   GameStatus::INGAME, AiBehavior::Shoot, false},
                                         AlertCase{"PausedIgnores", AiBehavior::Idle, CustomHitState::Scared,
                                                   GameStatus::PAUSED, AiBehavior::Idle, false},
                                         AlertCase{"GameOverIgnores", AiBehavior::Idle, CustomHitState::Scared,
                                                   GameStatus::GAMEOVER, AiBehavior::Idle, false}),
                         [](const testing::TestParamInfo<AlertCase>& p) { return std::string(p.param.name); });

TEST_F(EnemyAITest, AHitSoldierWithCustomHitStateIdleStandsStillAndStaysHit) {
  EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
  soldier.customState = CustomStartState::Patrolling;
  // The single point lies 10 units away, so the soldier is still walking when the alert comes half
  // a second after it sets out.
  soldier.patrolBehaviour.patrolPath = {&MakePoint("Far", {10.0f, 0.0f, 0.0f})};
  soldier.customHitState = CustomHitState::Idle;
  StepPastFindPlayer();
  StepSeconds(0.5);
  // An assertion that ends the test, because a soldier that never walked would pass the
  // standing-still checks below for the wrong reason.
  ASSERT_GT(engine::Length(AgentOf(soldier).velocity()), 0.5f);  // walking its route
  soldier.OnRayCastAlertReceived();
  // Gives the agent time to come to rest, and shows that neither the patrol nor the cleared hit
  // mark comes back within a second.
  StepSeconds(1.0);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Idle);
  EXPECT_TRUE(soldier.IsHit);
  EXPECT_TRUE(AgentOf(soldier).isStopped());
  EXPECT_LT(engine::Length(AgentOf(soldier).velocity()), 0.01f);
}

// A soldier shooting at the player, who is then removed: the step turns Shoot without a target
// into Idle, unless the guard holds the step back.
class PhysicsStepGuardTest : public EnemyAITest {
protected:
  // Runs anew for each test, so each starts with a soldier already in Shoot with the player as its
  // target. customState is set before the steps because FindPlayer reads it about 2 s in.
  PhysicsStepGuardTest() {
    SelectControlType(ControlType::Sniper);
    player = &MakePlayer({0.0f, 0.0f, 6.0f});
    soldier = &MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
    soldier->customState = CustomStartState::Shoot;
    StepPastFindPlayer();
  }

  // Destroying the player leaves the soldier in Shoot without a target. Three steps are enough for
  // an unguarded soldier to go to Idle, so a state still at Shoot afterwards means that the guard
  // held.
  void RemoveTargetAndStep() {
    world.Destroy(*player);
    Step(3);
  }

  // A plain pointer that RemoveTargetAndStep does not clear, so it must not be used after that
  // call.
  GameObject* player = nullptr;
  EnemyAI* soldier = nullptr;
};

// acts says whether the step may decide under this status: true expects Idle after the target is
// gone, false expects Shoot unchanged.
struct StatusCase {
  GameStatus status;
  bool acts;
};

class StatusGuardTest : public PhysicsStepGuardTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(StatusGuardTest, OnlyMenuAndInGameLetTheStepAct) {
  // Without this, a soldier that never reached Shoot would sit in Idle and pass each row where
  // acts is true.
  ASSERT_EQ(soldier->aiBehavior(), AiBehavior::Shoot);
  // Changed only now, after the constructor has brought the soldier to Shoot; under a status that
  // holds the step back, the setup itself could not be relied on.
  GameController::gameStatus(GetParam().status);
  RemoveTargetAndStep();
  EXPECT_EQ(soldier->aiBehavior(), GetParam().acts ? AiBehavior::Idle : AiBehavior::Shoot);
}

// Only MENU and INGAME expect a decision. The test names come from ToString, so it has to give
// each of these statuses its own name, fit for a test name.
INSTANTIATE_TEST_SUITE_P(GameStatuses, StatusGuardTest,
                         testing::Values(StatusCase{GameStatus::MENU, true}, StatusCase{GameStatus::INGAME, true},
                                         StatusCase{GameStatus::PAUSED, false}, StatusCase{GameStatus::STARTING, false},
                                         StatusCase{GameStatus::GAMEOVER, false},
                                         StatusCase{GameStatus::CINEMATICS, false},
                                         StatusCase{GameStatus::GAMEWIN, false}),
                         [](const testing::TestParamInfo<StatusCase>& p) {
                           return std::string(game::ToString(p.param.status));
                         });

TEST_F(PhysicsStepGuardTest, ADeadSoldierMakesNoDecisions) {
  // Written straight into the field instead of dealt as damage, so health is the one thing that
  // differs from a soldier that would go to Idle.
  soldier->healthBehavior.currentHealth = 0.0f;
  RemoveTargetAndStep();
  EXPECT_EQ(soldier->aiBehavior(), AiBehavior::Shoot);
}

TEST_F(PhysicsStepGuardTest, TheHitReactionFreezesDecisionsEvenWhenTheTargetDies) {
  // The clip starts before the target goes, so the loss of the target falls entirely within the
  // reaction.
  AnimatorOf(*soldier).Play("Hit Reaction");
  RemoveTargetAndStep();
  EXPECT_EQ(AnimationState(*soldier), "Hit Reaction");
  EXPECT_EQ(soldier->aiBehavior(), AiBehavior::Shoot);
  // The guard only postpones the decision: the target is still missing when the clip ends, and the
  // next step that may act goes to Idle.
  StepSeconds(0.5);  // the clip has played out
  EXPECT_EQ(soldier->aiBehavior(), AiBehavior::Idle);
}

TEST_F(EnemyAITest, AimHaltsAndShootsASecondLater) {
  SelectControlType(ControlType::Sniper);
  MakePlayer({0.0f, 0.0f, 20.0f});
  EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
  StepPastFindPlayer();
  soldier.aiBehavior(AiBehavior::Aim);
  // Read right after the state is set and before any step, so the checks at 0.9 s and 1.1 s and
  // the countdown below are all measured from the moment Aim began.
  const double entered = engine::Time::time();
  StepSeconds(0.9);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Aim);
  EXPECT_TRUE(AgentOf(soldier).isStopped());
  StepSeconds(0.2);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Shoot);
  // Each step in Aim started a routine of its own; the last to end set the countdown.
  EXPECT_GT(soldier.shootBehavior.FireCountdown, entered + 1.0);
  // With the clock at entered + 1.1, the two bounds place the countdown between entered + 1.0 and
  // just over entered + 1.125. The 1e-4 allows for rounding.
  EXPECT_LE(soldier.shootBehavior.FireCountdown, engine::Time::time() + 0.025 + 1e-4);
}

TEST_F(EnemyAITest, AimWithoutATargetDoesNothing) {
  EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
  StepPastFindPlayer();
  // No player was made, so there should be no target; the test stops here if there is one, since
  // Aim would then rightly go on to Shoot.
  ASSERT_FALSE(soldier.target);
  soldier.aiBehavior(AiBehavior::Aim);
  StepSeconds(1.5);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Aim);
  // 1.5 s is longer than a normal Aim lasts, so the state alone shows that no shot followed. The
  // empty routine list adds that Aim never even started its wait.
  EXPECT_EQ(world.routines().Count(), 0);
}

TEST_F(EnemyAITest, PauseStopsAnimationAndAgentAndResumeRestoresTheDrawnSpeed) {
  EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
  StepPastFindPlayer();
  // The event is raised with no step after it, so the soldier has to stop its animator and agent
  // inside its handler.
  GameController::gamePaused.Raise();
  EXPECT_FLOAT_EQ(AnimatorOf(soldier).speed(), 0.0f);
  EXPECT_TRUE(AgentOf(soldier).isStopped());
  GameController::gameResumed.Raise();
  // Compared with the drawn speed and not with 1.0: resuming at the default would lose the speed
  // that FindPlayer gave this soldier.
  EXPECT_FLOAT_EQ(AnimatorOf(soldier).speed(), soldier.animatorSpeed);
  EXPECT_FALSE(AgentOf(soldier).isStopped());
}

TEST_F(EnemyAITest, PauseBeforeTheStartSkipsTheAgentItHasNotTakenYet) {
  EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
  // No step runs anywhere in this test, so both pauses come before the soldier's start. The second
  // also finds its Animator reference cleared, and the agent must be left running throughout.
  GameController::gamePaused.Raise();
  EXPECT_FLOAT_EQ(AnimatorOf(soldier).speed(), 1.0f);  // an assigned animator only
  GameController::gameResumed.Raise();
  soldier.Animator.Reset();
  GameController::gamePaused.Raise();  // neither part: nothing to do
  EXPECT_FALSE(AgentOf(soldier).isStopped());
}

// A soldier missing either part refuses at its start, and stays safe against everything that
// may reach it later: its messages, its delayed start, the pause events, being enabled again.
TEST_F(EnemyAITest, ASoldierWithoutAgentOrAnimatorRefusesAndIsSafeFromThenOn) {
  // missing names the part left out, and hasAgent says which of the two is added instead. The name
  // also goes into the expected error, which is how the two passes are told apart in a log that is
  // not cleared between them.
  struct Case {
    const char* missing;
    bool hasAgent;
  };
  for (const Case& c : {Case{"NavMeshAgent", false}, Case{"Animator", true}}) {
    SCOPED_TRACE(c.missing);
    GameObject& soldier = world.CreateObject("Soldier");
    if (c.hasAgent) {
      soldier.AddComponent<engine::NavMeshAgent>();
    } else {
      soldier.AddComponent<engine::Animator>().controller = controller.get();
    }
    // Added after the one part it does get, and started by the next step, where it finds the other
    // missing and switches itself off.
    auto& ai = soldier.AddComponent<EnemyAI>();
    Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             std::string("EnemyAI on 'Soldier' has no ") + c.missing + "; it is switched off"));
    EXPECT_FALSE(ai.enabled());
    // FindPlayer is among these because it is the delayed start: a refused soldier must not take
    // it from a message any more than from its own timer.
    for (const char* message : {"FindPlayer", "OnRayCastAlertReceived", "WeaponIkEnable", "DestroyEnemyAI"}) {
      EXPECT_FALSE(soldier.SendMessage(message)) << message;
    }
    GameController::gamePaused.Raise();  // unsubscribed: nothing happens
    if (auto* anim = soldier.GetComponent<engine::Animator>()) {
      EXPECT_FLOAT_EQ(anim->speed(), 1.0f);
    }
    // Enabling must not bring the soldier back: it still lacks the part, so it has to read as
    // disabled straight away, without a step.
    ai.enabled(true);
    EXPECT_FALSE(ai.enabled());
    StepSeconds(2.5);  // past the time FindPlayer would have run
    EXPECT_EQ(ai.aiBehavior(), AiBehavior::Idle);
    EXPECT_FALSE(ai.IsFire);
    world.Destroy(soldier);
    // Steps once after the removal, before the next pass makes another object with the same name.
    Step();
  }
}

// layer is a layer number, while detects is a bit mask with one bit per layer: 1u << 14 means
// layer 14 alone.
struct SideCase {
  const char* name;
  ControlType mode;
  bool friendly;
  const char* tag;
  int layer;
  uint32_t detects;
};

class SideTest : public EnemyAITest, public testing::WithParamInterface<SideCase> {};

TEST_P(SideTest, TheSoldierTakesItsSidesTagLayersAndSensorFilter) {
  const SideCase& c = GetParam();
  SelectControlType(c.mode);
  EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
  soldier.IsFriendlyAI = c.friendly;
  GameObject& hitBox = soldier.gameObject().CreateChild("Head");
  // The child has a tag of its own to show that only the layer is handed down: the soldier's tag
  // changes, while "HitBox" must survive.
  hitBox.SetTag("HitBox");
  GameObject& holstered = soldier.gameObject().CreateChild("Holstered");
  holstered.SetActive(false);
  // A value that neither side uses, so the test can see whether the start replaced the filter
  // (drone and tank levels) or left it alone (sniper levels).
  soldier._detectionSensor->DetectsOnLayers = 1u << 3;
  Step();
  EXPECT_EQ(soldier.gameObject().tag(), c.tag);
  EXPECT_EQ(soldier.gameObject().layer, c.layer);
  EXPECT_EQ(hitBox.layer, c.layer);
  EXPECT_EQ(hitBox.tag(), "HitBox");
  EXPECT_EQ(holstered.layer, 0);  // inactive descendants keep theirs
  EXPECT_EQ(soldier._detectionSensor->DetectsOnLayers, c.detects);
}

// The two sides mirror each other: the enemy stands on layer 15 and detects 14, the friendly
// soldier stands on 14 and detects 15. In the sniper row IsFriendlyAI is true and still changes
// nothing.
INSTANTIATE_TEST_SUITE_P(Creation, SideTest,
                         testing::Values(SideCase{"DroneEnemy", ControlType::Drone, false, "Enemy", 15, 1u << 14},
                                         SideCase{"TankFriendly", ControlType::Tank, true, "FriendlyAI", 14, 1u << 15},
                                         // Sniper levels keep what the template says.
                                         SideCase{"SniperAsAuthored", ControlType::Sniper, true, "Untagged", 0,
                                                  1u << 3}),
                         [](const testing::TestParamInfo<SideCase>& p) { return std::string(p.param.name); });

TEST_F(EnemyAITest, TheNearMissVolumeIsATriggerInSniperModeOnly) {
  for (ControlType mode : {ControlType::Sniper, ControlType::Drone}) {
    SelectControlType(mode);
    EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
    auto& nearMiss = soldier.gameObject().AddComponent<engine::SphereCollider>();
    // The sphere is assigned by hand, and the radius is set before the step, because the start is
    // what sets up the volume from them.
    soldier._sphereCollider = &nearMiss;
    soldier.EnemyDetectRadius = 7.0f;
    Step();
    const bool sniper = mode == ControlType::Sniper;
    EXPECT_EQ(nearMiss.enabled(), sniper);
    EXPECT_EQ(nearMiss.isTrigger(), sniper);
    // In Sniper mode the radius is taken from EnemyDetectRadius. In Drone mode it stays at 0.5,
    // the value the sphere had before the start, so the 7.0 is not applied at all.
    EXPECT_FLOAT_EQ(nearMiss.radius(), sniper ? 7.0f : 0.5f);
  }
}

TEST_F(EnemyAITest, CreationRestsTheRagdollAndFillsHealth) {
  EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
  GameObject& arm = soldier.gameObject().CreateChild("Arm");
  arm.AddComponent<engine::BoxCollider>();
  auto& body = arm.AddComponent<engine::Rigidbody>();
  soldier.healthBehavior.rb = {&body};
  soldier.healthBehavior.maxHealth = 300.0f;
  // Switched off on purpose, so that finding it on after the step shows that the start enabled it.
  AnimatorOf(soldier).enabled(false);
  Step();
  EXPECT_TRUE(body.isKinematic);
  EXPECT_TRUE(AnimatorOf(soldier).enabled());
  // maxHealth was raised to 300 before the step, so currentHealth has to be filled from it at the
  // start and not from an earlier default.
  EXPECT_FLOAT_EQ(soldier.healthBehavior.currentHealth, 300.0f);
}

TEST_F(EnemyAITest, SetLayerRecursivelyReachesInactiveDescendants) {
  GameObject& root = world.CreateObject("Root");
  GameObject& hidden = root.CreateChild("Hidden");
  GameObject& below = hidden.CreateChild("Below");
  // Below is inactive only through its parent, so the test covers both an object that is switched
  // off itself and one beneath it. This differs from the layers given at a soldier's start, which
  // skip inactive descendants.
  hidden.SetActive(false);
  // All three begin on 15 so that the 0 expected afterwards can only come from the call; a new
  // object is on layer 0 already.
  for (GameObject* o : {&root, &hidden, &below}) o->layer = 15;
  EnemyAI::SetLayerRecursively(root, 0);
  EXPECT_EQ(root.layer, 0);
  EXPECT_EQ(hidden.layer, 0);
  EXPECT_EQ(below.layer, 0);
}

TEST_F(EnemyAITest, DestroyEnemyAIRemovesTheObjectSixSecondsLater) {
  EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
  // A Ref tests false once its object is gone, so it can still be asked after the removal, when
  // the plain reference to the soldier may no longer be used.
  engine::Ref<GameObject> object = &soldier.gameObject();
  soldier.DestroyEnemyAI();
  // 5.9 s and then 0.2 s bracket the 6 s delay, with the second check at 6.1 s. The call comes
  // before the soldier's first step, so the removal does not depend on FindPlayer having run.
  StepSeconds(5.9);
  EXPECT_TRUE(object);
  StepSeconds(0.2);
  EXPECT_FALSE(object);
}

}  // namespace
