// Soldiers firing: the rifle's pauses and magazine, friendly fire, the kill that clears the
// target, the rocket soldier's timer, the enemy rocket's flight and pause, and the launcher.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/method_table.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/core/game_controller.h"
#include "game/core/pool_object.h"
#include "game/enemies/enemy_attack_ai.h"
#include "game/enemies/rocket_from_enemy.h"
#include "tests/game/enemies/soldier_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::AiBehavior;
using game::EnemyAI;
using game::GameController;
using game::GameStatus;
using game::RocketFromEnemy;

// Tests either raise the rifle and let stepped time fire the shots, or call AssaultFire directly.
// The direct call needs neither the pause between shots nor the raised rifle.
class EnemyFireTest : public testing_support::SoldierFixture {
protected:
  // The game status is static and outlives the test's world, so it goes back to INGAME for
  // whichever test runs next.
  ~EnemyFireTest() override { GameController::gameStatus(GameStatus::INGAME); }

  // A soldier at the origin facing +z with a muzzle 1 m up and ahead, in Shoot at `target` once
  // it has picked its opening state.
  EnemyAI& MakeShooter(GameObject* target, game::WeaponType weapon = game::WeaponType::Assault, bool friendly = false) {
    EnemyAI& soldier = MakeSoldier("Shooter", {0.0f, 0.0f, 0.0f});
    soldier.IsFriendlyAI = friendly;
    GameObject& muzzle = soldier.gameObject().CreateChild("Muzzle");
    muzzle.transform().SetLocalPosition({0.0f, 1.0f, 0.5f});
    soldier.shootBehavior.firePoint = &muzzle;
    soldier.WeaponType = weapon;
    // Muzzle, weapon and side are in place before the first step. The state and the target come
    // after the stepping, so the soldier's own opening choice cannot replace them.
    StepPastFindPlayer();
    soldier.aiBehavior(AiBehavior::Shoot);
    soldier.target = target;
    return soldier;
  }

  // A pool of two tracers for `soldier`, so a test can see whether a shot drew one.
  game::PoolObject& GiveTracers(EnemyAI& soldier) {
    // The pool fills on a later step, so callers must step once before they fire. Until then
    // objectToPool can still be swapped for another template.
    GameObject& tracer = world.CreateTemplate("Tracer");
    auto& pool = soldier.gameObject().AddComponent<game::PoolObject>();
    pool.objectToPool = &tracer;
    pool.amountToPool = 2;
    soldier.shootBehavior.BulletTrail = &pool;
    return pool;
  }

  static bool AnyActive(const game::PoolObject& pool) {
    for (const auto& copy : pool._pooledObjects) {
      // Entries are handles that may be empty, hence the check before the dereference. A pool with
      // no copies counts as having none active.
      if (copy && copy->activeSelf()) return true;
    }
    return false;
  }

  // A hit box in front of `soldier`'s root, where a shot at the root strikes first.
  engine::Collider& FrontHitBox(EnemyAI& soldier, game::EnemyDamageScript::Bodypart part) {
    GameObject& box = soldier.gameObject().CreateChild("Head");
    // The 1 m cube is centred 0.8 m towards -z, so it spans -1.3 to -0.3 there. For a soldier at z
    // = 8 that is 6.7 to 7.7, facing a shooter at the origin.
    box.transform().SetLocalPosition({0.0f, 0.0f, -0.8f});
    auto& collider = box.AddComponent<engine::BoxCollider>();
    collider.size({1.0f, 1.0f, 1.0f});
    // The damage follows this part; the child's name stays "Head" even for a leg.
    box.AddComponent<game::EnemyDamageScript>().bodypart = part;
    return collider;
  }
};

TEST_F(EnemyFireTest, TheRifleFiresOneToThreeSecondsApartAndOnlyWhileRaised) {
  GameObject& far = MakePoint("Far", {0.0f, 1.0f, 50.0f});  // nothing to hit there
  EnemyAI& soldier = MakeShooter(&far);
  // Shots are at least 1 s apart, so 60 rounds outlast the 60 s measured below.
  soldier.shootBehavior._currentAmmo = 60;  // no reload within the test
  const int full = soldier.shootBehavior._currentAmmo;
  // Five seconds is longer than the longest pause of 3 s, so a missing shot can only come from the
  // lowered rifle.
  StepSeconds(5.0);
  EXPECT_EQ(soldier.shootBehavior._currentAmmo, full) << "fired before the rifle was up";

  soldier.WeaponIkEnable();
  std::vector<double> shots;
  int left = full;
  const double end = world.time.time + 60.0;
  while (world.time.time < end) {
    Step();
    // A shot shows only as a change of the ammo count, so its time is known to within one step.
    if (soldier.shootBehavior._currentAmmo != left) {
      left = soldier.shootBehavior._currentAmmo;
      shots.push_back(world.time.time);
    }
  }
  // Pauses spread over 1 to 3 s give roughly 30 shots in a minute; 20 are enough to judge the
  // extremes below.
  ASSERT_GE(shots.size(), 20u);
  double shortest = 10.0, longest = 0.0;
  // Starts at the second shot, because the wait before the first has no earlier shot to measure
  // from.
  for (size_t i = 1; i < shots.size(); ++i) {
    shortest = std::min(shortest, shots[i] - shots[i - 1]);
    longest = std::max(longest, shots[i] - shots[i - 1]);
  }
  EXPECT_GE(shortest, 1.0 - 1e-6);
  EXPECT_LE(longest, 3.0 + 0.021);  // a shot falls on the first step past its pause
  // The two bounds above would also pass with a fixed pause of 2 s; these two checks prove that
  // the pause varies.
  EXPECT_LT(shortest, 1.5);
  EXPECT_GT(longest, 2.5);

  const int before = soldier.shootBehavior._currentAmmo;
  soldier.WeaponIkDisable();
  StepSeconds(4.0);
  EXPECT_EQ(soldier.shootBehavior._currentAmmo, before);
}

TEST_F(EnemyFireTest, FriendlyFireOnAFriendlyBodyDoesNothingButAHitBoxIsDamagedWhateverItsSide) {
  SelectControlType(game::ControlType::Drone);
  GameObject& friendBody = MakeFriendlyBody("Friend", {0.0f, 0.0f, 8.0f});
  EnemyAI& shooter = MakeShooter(&friendBody, game::WeaponType::Assault, true);
  // Without spread the shot goes straight at the target, so the result does not depend on chance.
  shooter.shootBehavior.inAccuracy = 0.0f;
  game::PoolObject& tracers = GiveTracers(shooter);
  Step();
  ASSERT_EQ(shooter.gameObject().tag(), "FriendlyAI");
  shooter.shootBehavior.AssaultFire();
  EXPECT_FALSE(AnyActive(tracers)) << "a blocked shot draws no tracer";

  // Standing 3 m to the side keeps the comrade's line of fire clear of the friendly body at x = 0.
  EnemyAI& comrade = MakeSoldier("Comrade", {3.0f, 0.0f, 8.0f});
  comrade.IsFriendlyAI = true;
  FrontHitBox(comrade, game::EnemyDamageScript::Bodypart::RightLeg);
  Step();
  shooter.target = &comrade.gameObject();
  shooter.shootBehavior.AssaultFire();
  // A leg hit takes 80 of 100 health. The shooter and the comrade are on the same side, yet the
  // hit box takes the full damage.
  EXPECT_FLOAT_EQ(comrade.healthBehavior.currentHealth, 20.0f);
  EXPECT_TRUE(AnyActive(tracers));
}

TEST_F(EnemyFireTest, AHitDrawsATracerFromTheMuzzleAndAnImpactOnlyForASoldierThatKnowsThePlayer) {
  GameObject& wall = world.CreateObject("Wall");
  // The wall is 1 m thick around z = 12, so its near face, where the shot lands, is at z = 11.5.
  wall.transform().SetPosition({0.0f, 1.0f, 12.0f});
  wall.AddComponent<engine::BoxCollider>().size({10.0f, 4.0f, 1.0f});
  GameObject& aim = MakePoint("Aim", {0.0f, 1.0f, 20.0f});
  EnemyAI& soldier = MakeShooter(&aim);
  soldier.shootBehavior.inAccuracy = 0.0f;
  game::PoolObject& tracers = GiveTracers(soldier);
  GameObject& tracer = world.CreateTemplate("TrailTracer");
  tracer.AddComponent<engine::TrailRenderer>();
  // Swapped before the step that fills the pool, so the copies carry the TrailRenderer read below.
  tracers.objectToPool = &tracer;
  GameObject& impact = world.CreateTemplate("Impact");
  auto& impacts = soldier.gameObject().AddComponent<game::PoolObject>();
  impacts.objectToPool = &impact;
  impacts.amountToPool = 1;
  soldier.shootBehavior.ImpactEffect = &impacts;
  Step();
  const Vec3 muzzle = soldier.shootBehavior.firePoint->transform().Position();

  soldier.shootBehavior.AssaultFire();
  ASSERT_TRUE(AnyActive(tracers));
  const GameObject& shown = *tracers._pooledObjects.back();
  EXPECT_NEAR(shown.transform().Position().z, 11.5f, 0.01f) << "the tracer ends at the hit point";
  const auto& trail = shown.GetComponent<engine::TrailRenderer>()->Points();
  ASSERT_FALSE(trail.empty());
  EXPECT_TRUE(testing_support::Near(trail.front().position, muzzle));
  EXPECT_FALSE(AnyActive(impacts)) << "a soldier that knows no player shows no impact";

  GameObject& drone = world.CreateObject("Drone");
  drone.SetTag("Player");
  GameObject& body = drone.CreateChild("Body");
  soldier.player = &body;  // the impact wants the player's parent tagged "Player"
  soldier.shootBehavior.AssaultFire();
  ASSERT_TRUE(AnyActive(impacts));
  // The hit height follows from the slope of the shot over the distance from muzzle to wall. With
  // the muzzle at z = 0.5 that is 11 m, so a slope of 0.02 would raise the hit by 0.22 m.
  const float hitHeight =
      muzzle.y + soldier.shootBehavior.direction.y / soldier.shootBehavior.direction.z * (11.5f - muzzle.z);
  EXPECT_NEAR(impacts._pooledObjects.back()->transform().Position().y, hitHeight + 2.0f, 0.01f) << "2 m above the hit";
}

TEST_F(EnemyFireTest, AShotThatKillsTheTargetClearsItAndTheShooterStandsIdle) {
  EnemyAI& victim = MakeSoldier("Victim", {0.0f, 0.0f, 8.0f});
  victim.IsFriendlyAI = true;
  // A head hit takes 150, more than the victim's 100 health, so one shot is enough.
  FrontHitBox(victim, game::EnemyDamageScript::Bodypart::Head);
  // The victim is made first, so the steps taken in here start it too and set its health before
  // the shot.
  EnemyAI& shooter = MakeShooter(&victim.gameObject());
  shooter.shootBehavior.inAccuracy = 0.0f;
  Step();
  shooter.shootBehavior.AssaultFire();
  EXPECT_TRUE(victim.healthBehavior.isDead);
  EXPECT_FALSE(shooter.target);
  EXPECT_EQ(shooter.aiBehavior(), AiBehavior::Idle);
}

TEST_F(EnemyFireTest, TheRocketSoldierLaunchesJustAfterFiveSecondsThenEveryFive) {
  GameObject& rocket = world.CreateTemplate("Rocket");
  rocket.SetTag("EnemyRocket");
  GameObject& far = MakePoint("Far", {0.0f, 0.0f, 40.0f});
  EnemyAI& soldier = MakeShooter(&far, game::WeaponType::RocketLauncher);
  soldier.shootBehavior.MissileFromEnemy = &rocket;
  soldier.shootBehavior.attckDelay = 5.0f;
  std::vector<double> launches;
  size_t seen = 0;
  const double start = world.time.time;
  // Sixteen seconds leave room for the launches due just after 5, 10 and 15 s, but not for a
  // fourth.
  while (world.time.time < start + 16.0) {
    Step();
    if (const auto now = Tagged("EnemyRocket").size(); now != seen) {
      seen = now;
      launches.push_back(world.time.time);
    }
  }
  ASSERT_EQ(launches.size(), 3u);
  EXPECT_GT(launches[0] - start, 5.0);
  EXPECT_LT(launches[0] - start, 5.1);
  EXPECT_NEAR(launches[1] - launches[0], 5.0, 0.05);
  EXPECT_NEAR(launches[2] - launches[1], 5.0, 0.05);
  const Vec3 muzzle = soldier.shootBehavior.firePoint->transform().Position();
  // This template has no flight script, so the last rocket still hangs at the muzzle when the loop
  // ends.
  EXPECT_TRUE(testing_support::Near(Tagged("EnemyRocket").back()->transform().Position(), muzzle, 0.05f));
}

// The rig and the player both stand at the origin, and a rocket launched on the z axis flies along
// that axis alone.
class RocketTest : public testing_support::SoldierFixture {
protected:
  RocketTest() {
    GameObject& rig = world.CreateObject("Rig");
    rig.SetTag("Root");
    player = &world.CreateObject("Drone");
    player->SetTag("Player");
  }
  ~RocketTest() override { GameController::gameStatus(GameStatus::INGAME); }

  RocketFromEnemy& Launch(Vec3 from) {
    GameObject& shell = world.CreateObject("EnemyRocket");
    shell.SetTag("EnemyRocket");
    shell.transform().SetPosition(from);
    shell.CreateChild("Smoke").AddComponent<engine::ParticleSystem>();
    return shell.AddComponent<RocketFromEnemy>();
  }
  engine::ParticleSystem& Smoke(RocketFromEnemy& rocket) {
    return *rocket.gameObject().GetComponentInChildren<engine::ParticleSystem>();
  }

  GameObject* player = nullptr;
};

TEST_F(RocketTest, ARocketHundredMetresOutIsAtThePlayerTenSecondsLater) {
  RocketFromEnemy& rocket = Launch({0.0f, 0.0f, 100.0f});
  StepSeconds(5.0);
  // The weights at t = 0.5 are 0.25, 0.5 and 0.25, so z = 25 - 35 + 0 = -10: the rocket has
  // already passed the player and is on its way back.
  const Vec3 halfway = rocket.transform().Position();
  // (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2 at t = 0.5, p1 70 m behind the rig
  EXPECT_TRUE(testing_support::Near(halfway, Vec3(0.0f, 0.0f, 0.25f * 100.0f - 0.5f * 70.0f), 0.05f));
  StepSeconds(5.0);
  EXPECT_NEAR(rocket.moveTimeY, 1.0f, 1e-4f);
  EXPECT_TRUE(testing_support::Near(rocket.transform().Position(), player->transform().Position(), 0.05f));
}

TEST_F(RocketTest, APauseFreezesTheRocketAndItsParticlesUntilTheGameStartsAgain) {
  RocketFromEnemy& rocket = Launch({0.0f, 0.0f, 100.0f});
  StepSeconds(1.0);
  ASSERT_TRUE(Smoke(rocket).isPlaying());
  // The status changes before the event is raised, so a listener already reads PAUSED.
  GameController::gameStatus(GameStatus::PAUSED);
  GameController::gamePaused.Raise();
  const Vec3 frozen = rocket.transform().Position();
  // Unpaused, these two seconds would carry the rocket from about z = 68 to z = 20, so a failed
  // freeze cannot go unnoticed.
  StepSeconds(2.0);
  EXPECT_TRUE(testing_support::Near(rocket.transform().Position(), frozen));
  EXPECT_TRUE(Smoke(rocket).isPaused());

  GameController::gameStatus(GameStatus::INGAME);
  GameController::gameResumed.Raise();
  StepSeconds(0.2);
  EXPECT_TRUE(Smoke(rocket).isPaused()) << "only the game-started event restarts the particles";
  EXPECT_NE(rocket.transform().Position().z, frozen.z);
  GameController::gameStarted.Raise();
  EXPECT_TRUE(Smoke(rocket).isPlaying());
}

TEST_F(RocketTest, OnlyThePlayerIsHitAndItIsHitOnce) {
  struct Hits : engine::Behaviour {
    void Damage(float amount) { taken.push_back(amount); }
    const engine::MethodTable* GetMethods() const override {
      // The table makes Damage reachable by its message name; being static, it is built once and
      // shared by all instances.
      static const engine::MethodTable table = engine::MethodTable::Of<Hits>({{"Damage", &Hits::Damage}});
      return &table;
    }
    std::vector<float> taken;
  };
  auto& hits = player->AddComponent<Hits>();
  player->AddComponent<engine::SphereCollider>().radius(1.0f);
  GameObject& wall = world.CreateObject("Wall");
  // The wall stands across the path at z = 60, so the rocket meets it well before the player.
  wall.transform().SetPosition({0.0f, 0.0f, 60.0f});
  wall.AddComponent<engine::BoxCollider>().size({20.0f, 20.0f, 1.0f});
  RocketFromEnemy& rocket = Launch({0.0f, 0.0f, 100.0f});
  auto& body = rocket.gameObject().AddComponent<engine::Rigidbody>();
  // The flight script moves the rocket, so the body is kinematic, and the trigger collider reports
  // overlaps without being stopped by the wall.
  body.isKinematic = true;
  rocket.gameObject().AddComponent<engine::SphereCollider>().isTrigger(true);
  // Longer than the full 10 s flight, so a second hit on the way back would show up as another
  // entry.
  StepSeconds(11.0);
  EXPECT_EQ(hits.taken, std::vector<float>{35.0f});
  EXPECT_TRUE(Tagged("EnemyRocket").empty());
}

TEST_F(RocketTest, WithoutARigTheRocketRefusesToFly) {
  world.Destroy(*world.FindWithTag("Root"));
  // Lets the destruction take effect before the rocket looks for its rig.
  Step();
  RocketFromEnemy& rocket = Launch({0.0f, 0.0f, 100.0f});
  StepSeconds(1.0);
  EXPECT_TRUE(rocket.IsRefused());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Root\""));
  EXPECT_TRUE(testing_support::Near(rocket.transform().Position(), Vec3(0.0f, 0.0f, 100.0f)));
}

TEST_F(RocketTest, TheLauncherFiresEveryTimeToAttackSecondsOfPlay) {
  GameObject& shell = world.CreateTemplate("Shell");
  shell.SetTag("EnemyRocket");
  GameObject& launcher = world.CreateObject("Launcher");
  launcher.transform().SetPosition({5.0f, 0.0f, 30.0f});
  auto& attack = launcher.AddComponent<game::EnemyAttackAI>();
  attack.MissileFromEnemy = &shell;
  StepSeconds(5.1);
  ASSERT_EQ(Tagged("EnemyRocket").size(), 1u);
  EXPECT_TRUE(testing_support::Near(Tagged("EnemyRocket")[0]->transform().Position(), Vec3(5.0f, 0.0f, 30.0f)));
  GameController::gameStatus(GameStatus::PAUSED);
  // Eight seconds is more than a whole interval, so a timer that ran on during the pause would
  // launch here.
  StepSeconds(8.0);
  EXPECT_EQ(Tagged("EnemyRocket").size(), 1u);
  GameController::gameStatus(GameStatus::INGAME);
  // Play time now totals 10.1 s, enough for two launches; counting the pause it would be 18.1 s
  // and three.
  StepSeconds(5.0);
  EXPECT_EQ(Tagged("EnemyRocket").size(), 2u);
}

}  // namespace
