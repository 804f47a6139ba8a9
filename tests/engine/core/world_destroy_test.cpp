// Deferred destruction and weak references: what a Ref reads before and after the end of the
// frame, delayed destruction, children going with their parents, and reused slots.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "tests/engine/core/world_probe.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::Ref;

using WorldDestroyTest = ProbeTest;

// Destroy only marks: both flags are set at once, while the refs go on returning the same
// addresses until the closing Step. After that Step `object` and `probe` refer to something that
// is gone, so the last checks read only the refs and a lookup by name.
TEST_F(WorldDestroyTest, RefsReadEmptyOnlyAfterTheEndOfTheFrame) {
  Probe& probe = CreateProbe("a");
  GameObject& object = probe.gameObject();
  Ref<GameObject> objectRef = &object;
  Ref<Probe> probeRef = &probe;
  Step();

  world.Destroy(object);
  EXPECT_TRUE(object.IsDestroying());
  EXPECT_TRUE(probe.IsDestroying());
  EXPECT_EQ(objectRef.Get(), &object);  // still there for the rest of the frame
  EXPECT_EQ(probeRef.Get(), &probe);
  Step();
  EXPECT_FALSE(objectRef);
  EXPECT_EQ(objectRef.Get(), nullptr);
  EXPECT_EQ(probeRef.Get(), nullptr);
  EXPECT_EQ(world.Find("a"), nullptr);
}

TEST_F(WorldDestroyTest, ADelayedDestroyKeepsTheObjectAliveAndUpdatingUntilItIsDue) {
  Probe& probe = CreateProbe("shell");
  Ref<GameObject> shell = &probe.gameObject();
  // The destroying flag stays off while the delay runs, so the probe keeps its place in the loop.
  world.Destroy(probe.gameObject(), 9.0f);
  EXPECT_FALSE(probe.IsDestroying());

  // Timeline: 8.9 s, one more frame, then 0.2 s. The single frame has to be shorter than the 0.1 s
  // left, or the shell would be due too early; the last 0.2 s then passes 9.0.
  StepSeconds(8.9);
  ASSERT_TRUE(shell);
  // Take empties the journal. Without this call the next comparison would also see the creation
  // callbacks and 8.9 s of updates.
  Take();
  Step();
  EXPECT_EQ(Take(), (Journal{"shell.FixedUpdate", "shell.Update", "shell.LateUpdate"}));

  StepSeconds(0.2);
  EXPECT_FALSE(shell);
  const Journal lines = Take();
  // How many update lines come first depends on the frame length, so only the last two are
  // compared. The size check must stop the test, since `lines.end() - 2` is not valid on a shorter
  // journal.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ((Journal{lines.end() - 2, lines.end()}), (Journal{"shell.OnDisable", "shell.OnDestroy"}));
}

TEST_F(WorldDestroyTest, ADelayedDestroyCountsGameTime) {
  Ref<GameObject> shell = &world.CreateObject("shell");
  world.Destroy(*shell, 1.0f);
  // At scale 0, three seconds of stepping use up nothing of the 1.0 s delay. Once the scale is
  // back at 1, 1.1 s is enough. A delay on unscaled time would have removed the shell in the first
  // stretch.
  world.time.timeScale = 0.0f;
  StepSeconds(3.0);
  EXPECT_TRUE(shell);
  world.time.timeScale = 1.0f;
  StepSeconds(1.1);
  EXPECT_FALSE(shell);
}

TEST_F(WorldDestroyTest, ChildrenStopWithTheirParentAndGoWithIt) {
  GameObject& tank = world.CreateObject("tank");
  AddProbe(tank, "tank");
  GameObject& turret = tank.CreateChild("turret");
  AddProbe(turret, "turret");
  GameObject& barrel = turret.CreateChild("barrel");
  AddProbe(barrel, "barrel");
  Ref<GameObject> turretRef = &turret;
  Ref<GameObject> barrelRef = &barrel;
  Step();
  Take();

  // Only the root is destroyed by hand; the mark has reached `barrel`, two levels down, before a
  // frame runs.
  world.Destroy(tank);
  EXPECT_TRUE(barrel.IsDestroying());
  Step();
  // No update for any of them; children are torn down before their parents.
  EXPECT_EQ(Take(), (Journal{"barrel.OnDisable", "barrel.OnDestroy", "turret.OnDisable", "turret.OnDestroy",
                             "tank.OnDisable", "tank.OnDestroy"}));
  EXPECT_FALSE(turretRef);
  EXPECT_FALSE(barrelRef);
}

TEST_F(WorldDestroyTest, ARefToADestroyedObjectStaysEmptyWhenItsSlotIsReused) {
  Ref<GameObject> old = &world.CreateObject("old");
  // The id is copied now because `old` can't be dereferenced once the object is gone.
  const engine::ObjectId oldId = old->Id();
  world.Destroy(*old);
  Step();

  // Slots are reused; make objects until one takes the old slot.
  GameObject* reuser = nullptr;
  // The loop ends when the slot comes back or after 64 objects, and in the second case the assert
  // below reports it.
  for (int i = 0; i < 64 && reuser == nullptr; ++i) {
    GameObject& o = world.CreateObject("new");
    if (o.Id().slot == oldId.slot) reuser = &o;
  }
  ASSERT_NE(reuser, nullptr) << "no new object took the freed slot";
  // Same slot but unequal ids, so the id holds more than the slot. That difference is what the
  // dead id and the old ref are recognised by.
  EXPECT_NE(reuser->Id(), oldId);
  EXPECT_FALSE(engine::Object::IsAlive(oldId));
  EXPECT_FALSE(old);
  EXPECT_EQ(old.Get(), nullptr);
}

TEST_F(WorldDestroyTest, DestroyingAComponentStopsItAtOnceAndRemovesItAtTheEndOfTheFrame) {
  GameObject& object = world.CreateObject("object");
  Probe& doomed = AddProbe(object, "doomed");
  Probe& kept = AddProbe(object, "kept");
  Ref<Probe> doomedRef = &doomed;
  Step();
  Take();

  // `doomed` was added first, yet the journal has no update line for it, and its teardown comes
  // after all of `kept`'s updates.
  world.Destroy(doomed);
  EXPECT_EQ(object.GetComponent<Probe>(), &kept);  // a component being destroyed is not found
  Step();
  EXPECT_EQ(Take(),
            (Journal{"kept.FixedUpdate", "kept.Update", "kept.LateUpdate", "doomed.OnDisable", "doomed.OnDestroy"}));
  EXPECT_FALSE(doomedRef);
  EXPECT_EQ(object.Components().size(), 1u);
  EXPECT_FALSE(object.IsDestroying());
}

TEST_F(WorldDestroyTest, DestroyingComponentsLeavesOtherPendingDestroysQueued) {
  GameObject& a = world.CreateObject("a");
  Probe& first = AddProbe(a, "first");
  Probe& second = AddProbe(a, "second");
  Ref<GameObject> mine = &world.CreateObject("mine");
  Ref<Probe> laterRef = &AddProbe(a, "later");
  // Four destroys with mixed due times: two for this frame, `later` at 0.5 s and `mine` at 1.0 s,
  // with `mine` requested first although it is due last. Removing the first two must not drop or
  // shift the waiting ones. After one frame plus 0.6 s only `later` is due; another 0.5 s takes
  // the total past 1.0.
  world.Destroy(*mine, 1.0f);
  world.Destroy(first);
  world.Destroy(second);
  world.Destroy(*laterRef, 0.5f);
  Step();
  EXPECT_EQ(a.Components().size(), 1u);
  EXPECT_TRUE(mine);
  EXPECT_TRUE(laterRef);
  StepSeconds(0.6);
  EXPECT_FALSE(laterRef);
  EXPECT_TRUE(mine);
  StepSeconds(0.5);
  EXPECT_FALSE(mine);
}

TEST_F(WorldDestroyTest, DestroyingTwiceIsHarmless) {
  Probe& probe = CreateProbe("a");
  world.Destroy(probe.gameObject());
  world.Destroy(probe.gameObject());
  // The probe is already marked through its object, so this repeats the request by another route.
  // The journal still has one OnDisable and one OnDestroy, and no Start, because the object was
  // destroyed before its first frame.
  world.Destroy(probe);
  Step();
  EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
  Step();
  EXPECT_EQ(Take(), Journal{});
}

TEST_F(WorldDestroyTest, AnObjectDestroyedInOnDestroyGoesAtTheEndOfTheNextFrame) {
  Probe& first = CreateProbe("first");
  Probe& second = CreateProbe("second");
  Ref<GameObject> secondRef = &second.gameObject();
  // Runs inside the first object's teardown, when this frame's updates are over. That is why
  // `second` still has its three update lines in the same journal, and why its own teardown waits
  // for the following Step.
  first.onCallback = [&](std::string_view callback) {
    if (callback == "OnDestroy") world.Destroy(second.gameObject());
  };
  Step();
  world.Destroy(first.gameObject());
  Take();
  Step();
  EXPECT_EQ(Take(), (Journal{"second.FixedUpdate", "second.Update", "second.LateUpdate", "first.OnDisable",
                             "first.OnDestroy"}));
  EXPECT_TRUE(secondRef);
  Step();  // stopped at once: no updates before it goes
  EXPECT_EQ(Take(), (Journal{"second.OnDisable", "second.OnDestroy"}));
  EXPECT_FALSE(secondRef);
}

TEST_F(WorldDestroyTest, AnObjectNeverActivatedIsDestroyedWithoutCallbacks) {
  GameObject& object = world.CreateObject("sleeper");
  // Must come before AddProbe: on an active object the probe would awake as soon as it was added,
  // and the journal would not be empty.
  object.SetActive(false);
  AddProbe(object, "sleeper");
  Ref<GameObject> ref = &object;
  world.Destroy(object);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(Take(), Journal{});  // never awoken, so no OnDestroy either
}

}  // namespace
}  // namespace core_test
