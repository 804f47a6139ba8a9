// The missile launcher and its missiles: one launch per press from alternating sides, the lock by
// box cast and the glide to it, the lifetime, who the blast reaches by missile kind, the
// one-tap missile that deals nothing once its weapon is put away, and the pooled effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/render/camera.h"
#include "game/core/object_pooler_generic.h"
#include "game/core/pool_object.h"
#include "game/player/drone_camera_controller.h"
#include "game/player/rocket.h"
#include "tests/game/player/drone_rig_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Missiles;
using game::rocket;
using game::Weapons;
using testing_support::Near;

class MissilesTest : public testing_support::DroneRigFixture {
protected:
  static constexpr int kMissileLayer = 8;

  // The base class has already switched the rig on, but nothing has stepped yet, so the launcher's
  // templates and launch point are in place for the first frame. The rig goes to z = -20 so that
  // missiles falling back on it have a position that differs from the origin.
  MissilesTest() : DroneRigFixture(Weapons::OneTapMissile) {
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    rig.SetTag("Root");
    rig.transform().SetPosition({0.0f, 0.0f, -20.0f});
    for (GameObject* missile : {&oneTapTemplate, &homingTemplate}) {
      missile->AddComponent<engine::BoxCollider>().size(Vec3{0.5f});
      missile->layer = kMissileLayer;
      rocket& flight = missile->AddComponent<rocket>();
      // A missile lives for this time less five seconds, so 95 s here, and none expires during a
      // test that is not about lifetime.
      flight.waitTime = 100.0f;
      flight.mask = ~(1 << kMissileLayer);  // a missile in flight never hides an enemy
    }
    oneTapTemplate.SetTag("Rocket");
    homingTemplate.SetTag("RocketHoming");
    launcher->GriffinMissileProjectile = &oneTapTemplate;
    launcher->HomingMissileProjectile = &homingTemplate;
    launcher->projectilePos = &launchPoint;
    launcher->GriffinMissileposition = {1.5f, 0.0f, 0.0f};
    launchPoint.transform().SetPosition({0.0f, 10.0f, 0.0f});
  }

  // Counts missiles in the world; the two templates are not among them. The method shares its name
  // with the enum, yet Missiles::OneTapMissile still works inside the tests, because a name before
  // :: is looked up among types and namespaces only.
  std::vector<rocket*> Missiles() const {
    std::vector<rocket*> found;
    world.FindObjectsOfType(found);
    return found;
  }

  // A recording box of `tag` at `position`, 2 m wide.
  GameObject& Place(const std::string& name, const std::string& tag, Vec3 position) {
    GameObject& object = world.CreateObject(name);
    object.SetTag(tag);
    object.transform().SetPosition(position);
    object.AddComponent<engine::BoxCollider>().size(Vec3{2.0f});
    object.AddComponent<testing_support::DamageRecorder>().log = &damageLog;
    return object;
  }

  // Copies a template directly and bypasses the launcher, so no ammunition is used, the side does
  // not change and no explosion pool is handed over.
  rocket& Launch(const GameObject& missileTemplate, Vec3 at) {
    return *world.Instantiate(missileTemplate, at, engine::kIdentity).GetComponent<rocket>();
  }

  GameObject& camera = world.CreateObject("Camera");
  GameObject& oneTapTemplate = world.CreateTemplate("OneTapMissile");
  GameObject& homingTemplate = world.CreateTemplate("HomingMissile");
  GameObject& launchPoint = world.CreateObject("LaunchPoint");
};

TEST_F(MissilesTest, EachPressLaunchesOneMissileFromAlternatingSides) {
  // Set before the first frame so that the launcher starts with five units; the two launches below
  // then leave 4 and 3.
  oneTapBar->SetValue(5.0f);
  Frames(1);
  EXPECT_EQ(launcherObject->transform().LocalPosition().x, 1.5f);
  EXPECT_TRUE(Missiles().empty());

  launcher->canfire = true;  // what a shoot press sets
  // Ten frames on a single press: a press that was not used up by its launch would show as more
  // than one missile.
  Frames(10);
  ASSERT_EQ(Missiles().size(), 1u);
  EXPECT_FALSE(launcher->canfire);
  EXPECT_EQ(Missiles()[0]->gameObject().tag(), "Rocket");
  // The launcher moves to the other side after each launch: 1.5, then -1.5, then 1.5 again.
  EXPECT_EQ(launcherObject->transform().LocalPosition().x, -1.5f);
  EXPECT_EQ(launcher->currentammo, 4);

  launcher->canfire = true;
  Frames(10);
  EXPECT_EQ(Missiles().size(), 2u);
  EXPECT_EQ(launcherObject->transform().LocalPosition().x, 1.5f);
  EXPECT_EQ(launcher->currentammo, 3);
}

// The launch flash comes from the scene's keyed pools, the impact's explosion from the pool the
// launcher hands its missiles: nothing is made per launch.
TEST_F(MissilesTest, LaunchFlashAndImpactExplosionComeFromPools) {
  GameObject& flash = world.CreateTemplate("Flash");
  GameObject& explosion = world.CreateTemplate("Explosion");
  auto& keyed = world.CreateObject("Pools").AddComponent<game::ObjectPoolerGeneric>();
  game::ObjectPool flashes;
  flashes.m_pooledObjectType = game::ObjectPoolType::MuzzleFlash;
  flashes.m_pooledObject = &flash;
  // With a single copy in each pool, index 0 is the one that must be used, and the test can watch
  // it.
  flashes.m_pooledAmount = 1;
  keyed.objectsToPool.push_back(flashes);
  auto& explosions = world.CreateObject("Explosions").AddComponent<game::PoolObject>(&explosion);
  explosions.amountToPool = 1;
  // Set before the launch, since the launcher passes the pool on to the missile it makes.
  launcher->explosionPool = &explosions;
  oneTapBar->SetValue(2.0f);
  Frames(1);  // the pools fill
  const GameObject* flashCopy = keyed.objectsToPool[0].m_pooledObjects[0].Get();
  const GameObject* explosionCopy = explosions._pooledObjects[0].Get();
  ASSERT_FALSE(flashCopy->activeSelf());

  launcher->canfire = true;
  Frames(1);
  ASSERT_EQ(Missiles().size(), 1u);
  rocket& missile = *Missiles()[0];
  EXPECT_EQ(missile.explosionPool.Get(), &explosions);
  EXPECT_TRUE(flashCopy->activeSelf());
  EXPECT_TRUE(Near(flashCopy->transform().Position(), launchPoint.transform().Position(), 1e-4f));

  // Moved away from the launch point so that the explosion's position can only come from the
  // missile. The hit is then called by hand with an empty collision, which needs no body to
  // strike.
  missile.transform().SetPosition({0.0f, 0.0f, 5.0f});
  missile.OnCollisionEnter(engine::Collision{});
  EXPECT_TRUE(explosionCopy->activeSelf());
  EXPECT_TRUE(Near(explosionCopy->transform().Position(), {0.0f, 0.0f, 5.0f}, 1e-4f));
}

TEST_F(MissilesTest, PressWithLessThanOneUnitLaunchesNothingAndDisablesTheButton) {
  // Half a unit is more than nothing but less than the one unit a launch costs, so this tests the
  // limit and not just an empty bar.
  oneTapBar->SetValue(0.5f);
  Frames(1);
  launcher->canfire = true;
  Frames(1);
  EXPECT_TRUE(Missiles().empty());
  EXPECT_FALSE(shootButton->interactable);
}

TEST_F(MissilesTest, HomingLaunchCopiesTheHomingTemplate) {
  homingBar->SetValue(3.0f);
  Frames(1);  // the weapon set applies its starting selection
  weapons->changeWeapon(static_cast<int>(Weapons::HomingMissile), false);
  Frames(1);
  launcher->canfire = true;
  Frames(1);
  ASSERT_EQ(Missiles().size(), 1u);
  EXPECT_EQ(Missiles()[0]->gameObject().tag(), "RocketHoming");
}

TEST_F(MissilesTest, MissileLocksOntoTheEnemyUnderTheViewAndGlidesTowardsIt) {
  // The camera looks along +z from the origin, so the enemy stands 3 m beside the line of view. A
  // thin ray down the middle would miss its 2 m box; the box cast must not.
  GameObject& enemy = Place("Soldier", "Enemy", {3.0f, 0.0f, 60.0f});
  Frames(1);  // the physics world sees the enemy
  rocket& missile = Launch(oneTapTemplate, {0.0f, 10.0f, 0.0f});
  Frames(1);
  ASSERT_EQ(missile.ObjectToFollow.Get(), &enemy);
  EXPECT_TRUE(missile.isOneTapMissileLocked);
  EXPECT_EQ(missile.MissileType, Missiles::OneTapMissile);

  // One physics step by hand from a known pose: 3 % across, 3.5 % down to 0.5 m below.
  missile.transform().SetPosition({0.0f, 10.0f, 0.0f});
  enemy.transform().SetPosition({10.0f, 0.0f, 50.0f});  // the lock follows a moving target
  missile.FixedUpdate();
  // Across: 10 * 0.03 = 0.3 and 50 * 0.03 = 1.5. Down: the aim is 0 - 0.5, so the height goes from
  // 10 to 10 - 10.5 * 0.035 = 9.6325.
  EXPECT_TRUE(Near(missile.transform().Position(), Vec3{0.3f, 10.0f + (-0.5f - 10.0f) * 0.035f, 1.5f}, 1e-4f));
}

TEST_F(MissilesTest, MissileWithoutAnEnemyFliesToWhereTheRigWasAtLaunch) {
  // The crate stands in the middle of the view but lacks an enemy's tag, so the missile must pass
  // it over and take the rig instead.
  Place("Crate", "Untagged", {0.0f, 0.0f, 60.0f});
  Frames(1);
  rocket& missile = Launch(oneTapTemplate, {0.0f, 10.0f, 0.0f});
  Frames(1);
  EXPECT_EQ(missile.ObjectToFollow.Get(), &rig);
  EXPECT_FALSE(missile.isOneTapMissileLocked);
  // The rig moves only after the launch, and the stored position must keep the old z of -20. The
  // rig is followed as an object, but its place was copied.
  rig.transform().SetPosition({50.0f, 0.0f, 0.0f});
  EXPECT_TRUE(Near(missile.oneTapMissileLockPosition, Vec3{0.0f, 0.0f, -20.0f}, 1e-5f));
}

TEST_F(MissilesTest, HomingMissileAimsThreeMetresBelowItsTarget) {
  GameObject& enemy = Place("Soldier", "HitBox", {0.0f, 0.0f, 60.0f});
  Frames(1);
  // Selected after the first frame, because the weapon set applies its starting weapon then and
  // would undo an earlier change.
  weapons->changeWeapon(static_cast<int>(Weapons::HomingMissile), false);
  rocket& missile = Launch(homingTemplate, {0.0f, 10.0f, 0.0f});
  Frames(1);
  ASSERT_EQ(missile.ObjectToFollow.Get(), &enemy);
  EXPECT_EQ(missile.MissileType, Missiles::HomingMissile);
  missile.transform().SetPosition({0.0f, 10.0f, 0.0f});
  missile.FixedUpdate();
  // The height goes from 10 towards -3, so one step gives 10 - 13 * 0.035 = 9.545.
  EXPECT_NEAR(missile.transform().Position().y, 10.0f + (-3.0f - 10.0f) * 0.035f, 1e-4f);
}

TEST_F(MissilesTest, MissileLivesWaitTimeLessFiveSeconds) {
  struct Case {
    float waitTime;
    int stepsAlive;  // physics steps of 0.02 s survived
  };
  // Less five seconds, the times are 0, -1 and 0.1 s. Zero and below end on the first step, while
  // 0.1 s lasts five steps of 0.02 s and ends on the sixth.
  for (const Case c : {Case{5.0f, 0}, Case{4.0f, 0}, Case{5.1f, 5}}) {
    SCOPED_TRACE(c.waitTime);
    // Changed on the template, so the copy has the new time from the moment it is made.
    oneTapTemplate.GetComponent<rocket>()->waitTime = c.waitTime;
    rocket& missile = Launch(oneTapTemplate, {0.0f, 10.0f, 0.0f});
    GameObject& object = missile.gameObject();
    int steps = 0;
    // The limit makes a missile that never expires fail the count instead of hanging the test.
    while (steps < 50) {
      missile.FixedUpdate();
      if (object.IsDestroying()) break;
      ++steps;
    }
    EXPECT_EQ(steps, c.stepsAlive);
    Frames(1);
  }
}

// The four objects each cover one case: Near is reached by both kinds, Box by the homing missile
// only, Friend is close but has no enemy tag, and Far is out of range of both.
TEST_F(MissilesTest, BlastReachesEnemiesInItsRadiusByKindAndOnlyWhileTheOneTapIsSelected) {
  Place("Near", "Enemy", {3.0f, 0.0f, 0.0f});
  Place("Box", "HitBox", {0.0f, 0.0f, 12.0f});
  Place("Friend", "Untagged", {2.0f, 0.0f, 0.0f});
  Place("Far", "Enemy", {40.0f, 0.0f, 0.0f});
  struct Case {
    const char* name;
    bool homing;
    bool switchToGun;
    std::vector<std::string> hit;  // objects reached, in any order
  };
  const std::vector<Case> cases = {
      {"one-tap", false, false, {"Near"}},
      {"one-tap after a switch", false, true, {}},
      {"homing", true, false, {"Box", "Near"}},
      {"homing after a switch", true, true, {"Box", "Near"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    weapons->changeWeapon(static_cast<int>(c.homing ? Weapons::HomingMissile : Weapons::OneTapMissile), false);
    Frames(1);
    // Starts 30 m above the objects so that it settles without touching them, and is then moved to
    // the point of impact.
    rocket& missile = Launch(c.homing ? homingTemplate : oneTapTemplate, {0.0f, 30.0f, 0.0f});
    Frames(1);
    missile.transform().SetPosition({0.0f, 0.0f, 0.0f});
    Frames(1);  // so the blast query sees it where it struck
    // The switch comes after the launch and just before the hit, so what counts for a one-tap
    // missile is the weapon selected at impact.
    if (c.switchToGun) weapons->changeWeapon(static_cast<int>(Weapons::MachineGun), false);
    // Drops whatever was noted before the hit, including the previous case's lines.
    damageLog.clear();
    missile.OnCollisionEnter(engine::Collision{});
    EXPECT_TRUE(missile.gameObject().IsDestroying());

    std::vector<std::string> reached;
    // Each object reached notes four messages in a row, so every fourth line begins a new object:
    // eight lines give entries 0 and 4. The name ends at the first space, so the placed objects'
    // names must not contain one.
    for (std::size_t n = 0; n < damageLog.size(); n += 4)
      reached.push_back(damageLog[n].substr(0, damageLog[n].find(' ')));
    // The order in which the blast finds objects is not part of the test, so the names are sorted;
    // the expected lists must be in alphabetical order too.
    std::sort(reached.begin(), reached.end());
    EXPECT_EQ(reached, c.hit);
    if (!c.hit.empty()) {
      const std::string tag = c.homing ? "RocketHoming" : "Rocket";
      const std::string who = damageLog[0].substr(0, damageLog[0].find(' '));
      // The object is sent its own collider, so its name appears on both sides.
      EXPECT_EQ(damageLog[0], who + " Damage " + who);
      EXPECT_EQ(damageLog[1], who + " DamageFromRocket " + tag);
      EXPECT_EQ(damageLog[2], who + " DamageFromTank 100");
      EXPECT_EQ(damageLog[3], who + " MainBody_Damaged 100");
    }
    // Lets the destroyed missile leave the world before the next case launches its own.
    Frames(1);
  }
}

TEST_F(MissilesTest, LockingMissileRestartsTheMarkerFromItsScaleOfTheMoment) {
  GameObject& holder = world.CreateObject("LockHolder");
  GameObject& marker = holder.CreateChild("LockMarker");
  marker.SetActive(false);
  hud->LockTargetUI = &marker;  // the camera controller takes its marker from the display
  rig.AddComponent<game::DroneCameraController>();
  GameObject& enemy = Place("Soldier", "Enemy", {3.0f, 0.0f, 60.0f});
  Frames(1);
  Launch(oneTapTemplate, {0.0f, 10.0f, 0.0f});
  Frames(1);
  EXPECT_TRUE(marker.activeSelf());
  EXPECT_TRUE(Near(holder.transform().Position(), enemy.transform().Position(), 1e-5f));
  // Twenty frames are a third of a second, partway through the one-second animation, so the
  // marker's scale lies between its two ends.
  Frames(20);
  const Vec3 midway = marker.transform().LocalScale();
  EXPECT_GT(midway.x, 1.0f);
  EXPECT_LT(midway.x, 4.3f);

  rocket& second = Launch(oneTapTemplate, {0.0f, 10.0f, 0.0f});
  Frames(1);
  // The second missile takes the marker's scale as it finds it, partway through, and not the scale
  // the first one began with.
  EXPECT_TRUE(Near(second.startingLockInUiImageSize, midway, 1e-5f));
  EXPECT_TRUE(second.IsStartedFollowingTarget);
  // 70 frames are about 1.17 s, enough for the second animation to finish and hide the marker.
  Frames(70);  // the second animation ends after 1 s
  EXPECT_FALSE(marker.activeSelf());
  EXPECT_FALSE(second.IsStartedFollowingTarget);
}

TEST_F(MissilesTest, HomingSightShowsLockedFor500FramesAfterALaunch) {
  GameObject& locked = world.CreateObject("Locked");
  GameObject& locking = world.CreateObject("Locking");
  // Set on the controller's current mapping directly, not on the list entry the fixture fills in.
  controls->CurrentcontrolModeMappings.AirStrike_HomingLocked = &locked;
  controls->CurrentcontrolModeMappings.AirStrike_HomingLocking = &locking;
  homingBar->SetValue(3.0f);
  Frames(1);
  weapons->changeWeapon(static_cast<int>(Weapons::HomingMissile), false);
  // More than 500 frames, so the sight is no longer in its opening count and the launch alone can
  // show it as locked.
  Frames(510);  // the counter runs out from its start
  launcher->canfire = true;
  Frames(1);
  EXPECT_TRUE(locked.activeSelf());
  EXPECT_FALSE(locking.activeSelf());
  // With the launch frame this makes 499, still inside the count; two more make 501 and the sight
  // goes back to locking.
  Frames(498);
  EXPECT_TRUE(locked.activeSelf());
  Frames(2);
  EXPECT_FALSE(locked.activeSelf());
  EXPECT_TRUE(locking.activeSelf());
}

}  // namespace
