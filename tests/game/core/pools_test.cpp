/*
 * Checks how reusable scene objects are handed out and switched off again, for a pool that belongs
 * to one object, a pooler keyed by type, a shared pair of explosion effects and a component that
 * switches off its own object. The pool tests configure a component, step the world so that it
 * makes its copies, then request copies and advance the clock to just before and just after a
 * deadline. An object's active flag doubles as its "in use" mark, so switching a copy on or off
 * decides what the next request returns. PoolObject's deadlines run on real time, the others on
 * game time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "game/core/deactivate_polling_object.h"
#include "game/core/object_pooler_generic.h"
#include "game/core/pool_manager.h"
#include "game/core/pool_object.h"
#include "tests/game/game_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::ObjectPool;
using game::ObjectPoolerGeneric;
using game::ObjectPoolType;
using game::PoolObject;
using testing_support::Near;

class PoolsTest : public testing_support::GameFixture {
protected:
  PoolsTest() {
    // The child makes incomplete copying visible: a copy grown later is expected to have one child
    // as well.
    flash.CreateChild("Sparks");
    Step();  // settle the first frame so later frames advance the clocks evenly
  }

  GameObject& flash = world.CreateTemplate("MuzzleFlash");
};

TEST_F(PoolsTest, PoolObjectHandsOutTheLastFreeCopyOrElseTheFirst) {
  GameObject& shooter = world.CreateObject("Shooter");
  auto& pool = shooter.AddComponent<PoolObject>(&flash);
  Step();
  // No amount is set here, so five is the component's default.
  ASSERT_EQ(pool._pooledObjects.size(), 5u);
  for (const auto& copy : pool._pooledObjects) {
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().Parent(), &shooter.transform());
  }
  const Vec3 muzzle{1.0f, 2.0f, 3.0f};
  const engine::Quat aim = engine::Euler({0.0f, 45.0f, 0.0f});
  GameObject* first = pool.GetPooledObject(muzzle, aim);
  EXPECT_EQ(first, pool._pooledObjects[4].Get());
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(Near(first->transform().Position(), muzzle, 1e-5f));
  EXPECT_NEAR(first->transform().EulerAngles().y, 45.0f, 1e-3f);
  StepSeconds(0.4);
  // Entries 1 to 3 are still off, yet entry 0 is expected: once the last entry is in use, the
  // request falls back to the first. The 0.4 s are well short of the one-second switch-off, so
  // entry 4 is indeed still on.
  EXPECT_EQ(pool.GetPooledObject(muzzle, aim), pool._pooledObjects[0].Get());  // the last is in use
  StepSeconds(0.4);
  EXPECT_EQ(pool.GetPooledObject(muzzle, aim), pool._pooledObjects[0].Get());  // in use or not
}

TEST_F(PoolsTest, PoolObjectCopiesGoOffAfterRealTimeAlsoWhilePaused) {
  auto& pool = world.CreateObject("Shooter").AddComponent<PoolObject>(&flash);
  Step();
  GameObject* copy = pool.GetPooledObject({}, engine::kIdentity);
  // A time scale of zero stops game time. The copy must still go off between 0.9 s and 1.1 s,
  // which holds only if its one-second wait uses the unscaled clock.
  engine::Time::SetTimeScale(0.0f);
  StepSeconds(0.9);
  EXPECT_TRUE(copy->activeSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(copy->activeSelf());
}

TEST_F(PoolsTest, PoolObjectCopyTakenTwiceGoesOffWhenTheEarlierDeadlineEnds) {
  auto& pool = world.CreateObject("Shooter").AddComponent<PoolObject>(&flash);
  // The amount has to be set before the step that makes the copies. With a single copy both
  // requests must return the same object.
  pool.amountToPool = 1;
  Step();
  GameObject* copy = pool.GetPooledObject({}, engine::kIdentity);
  StepSeconds(0.5);
  // Handing out a copy that is in use does not cancel its first switch-off, so the second user
  // gets about 0.5 s instead of a full second.
  EXPECT_EQ(pool.GetPooledObject({}, engine::kIdentity), copy);
  StepSeconds(0.6);  // 1.1 s after the first request, 0.6 s after the second
  EXPECT_FALSE(copy->activeSelf());
}

// Switch-offs are routines of the pool: disabling the component alone keeps them, switching
// its object off ends them (and with it every copy, which are its children).
TEST_F(PoolsTest, PoolObjectSwitchOffsOutliveADisabledPoolButNotAnInactiveObject) {
  struct Case {
    const char* name;
    bool deactivateObject;  // else only the component is disabled
    bool copyOffAfterASecond;
  };
  for (const Case& c : {Case{"component disabled", false, true}, Case{"object switched off and on", true, false}}) {
    SCOPED_TRACE(c.name);
    GameObject& shooter = world.CreateObject("Shooter");
    auto& pool = shooter.AddComponent<PoolObject>(&flash);
    Step();
    GameObject* copy = pool.GetPooledObject({}, engine::kIdentity);
    StepSeconds(0.5);
    if (c.deactivateObject) {
      // Switching the parent off ends the pending routine but leaves the copy's own active flag
      // set. When the parent comes back the copy is therefore on again, with nothing left to
      // switch it off.
      shooter.SetActive(false);
      shooter.SetActive(true);
    } else {
      pool.enabled(false);
    }
    StepSeconds(0.6);
    EXPECT_EQ(copy->activeSelf(), !c.copyOffAfterASecond);
    if (c.deactivateObject) {
      // A request after the object came back gets its own switch-off.
      GameObject* again = pool.GetPooledObject({}, engine::kIdentity);
      // The earlier copy is still on, so this request falls back to entry 0. Its own one-second
      // wait ends within the 1.1 s.
      StepSeconds(1.1);
      EXPECT_FALSE(again->activeSelf());
    }
    world.Destroy(shooter);
    Step();
  }
}

TEST_F(PoolsTest, PoolObjectWithoutCopiesHandsOutNothing) {
  auto& pool = world.CreateObject("Shooter").AddComponent<PoolObject>();
  Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no objectToPool"));
  // With no copies there is no first entry to fall back on, so the result is null.
  EXPECT_EQ(pool.GetPooledObject({}, engine::kIdentity), nullptr);
}

// A keyed pooler with two copies of the flash under MuzzleFlash.
class PoolerTest : public PoolsTest {
protected:
  ObjectPoolerGeneric& MakePooler(bool willGrow) {
    auto& pooler = world.CreateObject("Pooler").AddComponent<ObjectPoolerGeneric>();
    ObjectPool pool;
    pool.m_pooledObjectType = ObjectPoolType::MuzzleFlash;
    pool.m_pooledObject = &flash;
    pool.m_pooledAmount = 2;
    pool.m_deactivateTime = 1.5f;
    pool.m_willGrow = willGrow;
    // The list holds its own copy of the pool settings, and the pooler fills that one during the
    // step. Tests must therefore read the copies through objectsToPool and not through the local
    // pool.
    pooler.objectsToPool = {pool};
    Step();
    return pooler;
  }
  // Takes every copy of the pool and switches it on, as callers do.
  void UseAll(ObjectPoolerGeneric& pooler) {
    // The copies are switched on directly, without a request, so no switch-off is scheduled and
    // the pool stays full. All of them must still exist when this is called.
    for (auto& copy : pooler.objectsToPool[0].m_pooledObjects) copy->SetActive(true);
  }
};

TEST_F(PoolerTest, FreeCopiesAreHandedOutOffAndInOrder) {
  ObjectPoolerGeneric& pooler = MakePooler(false);
  const auto& copies = pooler.objectsToPool[0].m_pooledObjects;
  ASSERT_EQ(copies.size(), 2u);
  GameObject* got = pooler.GetPooledObject(ObjectPoolType::MuzzleFlash);
  EXPECT_EQ(got, copies[0].Get());
  EXPECT_FALSE(got->activeSelf());  // the caller switches it on
  got->SetActive(true);
  // Entry 0 is skipped because it was switched on. Without that, a second request would return the
  // same copy again.
  EXPECT_EQ(pooler.GetPooledObject(ObjectPoolType::MuzzleFlash), copies[1].Get());
  // Two seconds are longer than the pool's deactivate time of 1.5 s, so a scheduled switch-off
  // would have shown by now.
  StepSeconds(2.0);
  EXPECT_TRUE(got->activeSelf());  // a free copy gets no switch-off
}

TEST_F(PoolerTest, NothingToHandOut) {
  struct Case {
    const char* name;
    ObjectPoolType type;
    bool useAll;
  };
  for (const Case& c : {Case{"all in use and may not grow", ObjectPoolType::MuzzleFlash, true},
                        Case{"a type without a pool", ObjectPoolType::TankFireBullet, false}}) {
    SCOPED_TRACE(c.name);
    // Each pass makes another pooler, so the request goes through the returned reference:
    // Instance() stays with the first one.
    ObjectPoolerGeneric& pooler = MakePooler(false);
    if (c.useAll) UseAll(pooler);
    EXPECT_EQ(pooler.GetPooledObject(c.type), nullptr);
    EXPECT_EQ(pooler.objectsToPool[0].m_pooledObjects.size(), 2u);
  }
}

TEST_F(PoolerTest, AFullPoolThatMayGrowMakesAnActiveCopyThatGoesOff) {
  ObjectPoolerGeneric& pooler = MakePooler(true);
  UseAll(pooler);
  GameObject* grown = pooler.GetPooledObject(ObjectPoolType::MuzzleFlash);
  ASSERT_NE(grown, nullptr);
  // A grown copy differs from a free one: it arrives switched on, and the pooler schedules its
  // switch-off.
  EXPECT_TRUE(grown->activeSelf());
  EXPECT_EQ(grown->transform().ChildCount(), 1);
  ASSERT_EQ(pooler.objectsToPool[0].m_pooledObjects.size(), 3u);
  // The new copy is appended to the list, so it stays in the pool for later requests.
  EXPECT_EQ(pooler.objectsToPool[0].m_pooledObjects[2].Get(), grown);
  StepSeconds(1.4);
  EXPECT_TRUE(grown->activeSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(grown->activeSelf());  // game time: 1.5 s
}

TEST_F(PoolerTest, ADestroyedCopyIsReplacedInItsSlot) {
  ObjectPoolerGeneric& pooler = MakePooler(false);
  UseAll(pooler);
  // Entry 0 is in use, so the search has to reach the emptied slot 1. Refilling that slot does not
  // count as growth: the pool may not grow, and its size stays 2.
  world.Destroy(*pooler.objectsToPool[0].m_pooledObjects[1]);
  Step();
  GameObject* replacement = pooler.GetPooledObject(ObjectPoolType::MuzzleFlash);
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(pooler.objectsToPool[0].m_pooledObjects[1].Get(), replacement);
  EXPECT_FALSE(replacement->activeSelf());
  EXPECT_EQ(pooler.objectsToPool[0].m_pooledObjects.size(), 2u);
}

// The template is needed only to make copies: the ones made stay in service without it.
TEST_F(PoolerTest, CopiesStayInServiceOnceTheTemplateIsGone) {
  // An ordinary object serves as the template here because the test destroys it, leaving the
  // fixture's own template alone.
  GameObject& liveTemplate = world.CreateObject("Flash");
  auto& pooler = world.CreateObject("Pooler").AddComponent<ObjectPoolerGeneric>();
  ObjectPool pool;
  pool.m_pooledObjectType = ObjectPoolType::MuzzleFlash;
  pool.m_pooledObject = &liveTemplate;
  pool.m_pooledAmount = 2;
  pool.m_willGrow = true;
  pooler.objectsToPool = {pool};
  Step();
  auto& copies = pooler.objectsToPool[0].m_pooledObjects;
  ASSERT_EQ(copies.size(), 2u);
  world.Destroy(liveTemplate);
  Step();

  GameObject* got = pooler.GetPooledObject(ObjectPoolType::MuzzleFlash);
  EXPECT_EQ(got, copies[0].Get());
  got->SetActive(true);
  // Entry 0 is in use and entry 1 is now gone, so the next request can be met only by making a
  // copy.
  world.Destroy(*copies[1]);
  Step();
  // A lost copy cannot be replaced and the pool cannot grow: nothing, with an error.
  EXPECT_EQ(pooler.GetPooledObject(ObjectPoolType::MuzzleFlash), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "template"));
  // Once switched off, entry 0 can be handed out again. The dead slot beside it does not block the
  // request.
  got->SetActive(false);
  EXPECT_EQ(pooler.GetPooledObject(ObjectPoolType::MuzzleFlash), got);
}

TEST_F(PoolerTest, TheFirstPoolerStaysTheInstance) {
  ObjectPoolerGeneric& first = MakePooler(false);
  auto& second = world.CreateObject("Pooler2").AddComponent<ObjectPoolerGeneric>();
  EXPECT_EQ(ObjectPoolerGeneric::Instance(), &first);
  world.Destroy(first.gameObject());
  Step();
  // The second pooler is still alive, but it did not claim the empty place. A pooler takes it when
  // it is added, as the third does next.
  EXPECT_EQ(ObjectPoolerGeneric::Instance(), nullptr);  // no lookup on demand
  auto& third = world.CreateObject("Pooler3").AddComponent<ObjectPoolerGeneric>();
  EXPECT_EQ(ObjectPoolerGeneric::Instance(), &third);
  EXPECT_NE(&second, &third);
}

TEST_F(PoolsTest, PoolManagerKeepsTheFirstAndUsesEntryOneWhileEntryZeroIsOn) {
  auto& manager = world.CreateObject("Pools").AddComponent<game::PoolManager>();
  for (const char* name : {"Blast0", "Blast1"}) {
    GameObject& blast = world.CreateObject(name);
    blast.SetActive(false);
    manager.TruckExplosionEffects.emplace_back(&blast);
  }
  GameObject& extra = world.CreateObject("MorePools");
  extra.AddComponent<game::PoolManager>();
  Step();
  EXPECT_EQ(game::PoolManager::Instance(), &manager);
  // The surplus manager removes its component and leaves its object in place.
  EXPECT_EQ(extra.GetComponent<game::PoolManager>(), nullptr);  // removed itself

  const Vec3 wreck{4.0f, 0.0f, 9.0f};
  GameObject* blast = manager.ShowTruckExplosion(wreck);
  EXPECT_EQ(blast, manager.TruckExplosionEffects[0].Get());
  EXPECT_TRUE(blast->activeSelf());
  EXPECT_TRUE(Near(blast->transform().Position(), wreck, 1e-5f));
  // Entry 0 is still on from the first call, so entry 1 is used whatever its own state.
  EXPECT_EQ(manager.ShowTruckExplosion(wreck), manager.TruckExplosionEffects[1].Get());
  EXPECT_EQ(manager.ShowTruckExplosion(wreck), manager.TruckExplosionEffects[1].Get());  // both on: entry 1 again

  // Entry 0 is on and entry 1 no longer exists, so the call must report an error and return null
  // instead of reading past the end.
  manager.TruckExplosionEffects.resize(1);
  EXPECT_EQ(manager.ShowTruckExplosion(wreck), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TruckExplosionEffects"));
}

TEST_F(PoolsTest, DeactivatePollingObjectGoesOffAfterItsGameTime) {
  GameObject& effect = world.CreateObject("Effect");
  // The object is off while the component is added, so the 2 s are in place before the first
  // switch-on starts the wait.
  effect.SetActive(false);
  effect.AddComponent<game::DeactivatePollingObject>().Deactive_Time = 2.0f;
  effect.SetActive(true);
  StepSeconds(1.9);
  EXPECT_TRUE(effect.activeSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(effect.activeSelf());
  effect.SetActive(true);  // each switch-on schedules it again
  StepSeconds(2.1);
  EXPECT_FALSE(effect.activeSelf());
}

}  // namespace
