// The loop's callbacks: their order within a frame, fixed steps per elapsed time, objects made
// or destroyed mid-frame, activation down the tree, and a callback that throws.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/core/world_probe.h"

namespace core_test {
namespace {

using engine::GameObject;

// Matches whole lines, so counting "a.Update" does not pick up "a.FixedUpdate". The cast lets the
// result be compared with plain int counts.
int CountOf(const Journal& journal, const std::string& line) {
  return static_cast<int>(std::count(journal.begin(), journal.end(), line));
}

using WorldCallbacksTest = ProbeTest;

// Start comes before the first FixedUpdate too, not just before Update, and the second frame shows
// that it runs once. The default Step is long enough for one fixed step.
TEST_F(WorldCallbacksTest, AwakeAndOnEnableAtOnceThenStartBeforeTheFirstUpdate) {
  CreateProbe("a");
  EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable"}));
  Step();
  EXPECT_EQ(Take(), (Journal{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  Step();
  EXPECT_EQ(Take(), (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// The loop finishes one callback for all objects before it begins the next, so b's FixedUpdate
// comes before a's Update.
TEST_F(WorldCallbacksTest, EachCallbackWalksTheBehavioursInCreationOrder) {
  CreateProbe("a");
  CreateProbe("b");
  Take();
  Step();
  EXPECT_EQ(Take(), (Journal{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                             "a.LateUpdate", "b.LateUpdate"}));
}

struct FixedStepCase {
  const char* name;
  double frameTime;  // [s] of real time per frame
  int frames;
  float timeScale;
  int fixedSteps;  // FixedUpdate calls expected over all frames
};

// Takes the parameter interface as a separate base because ProbeTest already brings in the test
// base class.
class FixedStepTest : public ProbeTest, public testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedStepTest, FixedUpdateRunsOncePerStepOfElapsedGameTime) {
  const FixedStepCase& c = GetParam();
  CreateProbe("a");
  world.time.timeScale = c.timeScale;
  Take();
  Step(c.frames, c.frameTime);
  EXPECT_EQ(CountOf(journal, "a.FixedUpdate"), c.fixedSteps);
  // Update follows frames and not game time, so it runs every frame even at time scale 0.
  EXPECT_EQ(CountOf(journal, "a.Update"), c.frames);
}

// The expected count is frames * frameTime * timeScale / 0.02: ten frames of 0.01 s make 0.1 s, or
// 5 steps, and ten of 0.05 s make 25. The slow frame's 2 s is cut to 1/3 s, which would still hold
// 16 steps, so the limit of 8 decides.
INSTANTIATE_TEST_SUITE_P(Frames, FixedStepTest,
                         testing::Values(FixedStepCase{"OneStepPerFrameOfTheStepLength", 0.02, 10, 1.0f, 10},
                                         FixedStepCase{"ShortFramesShareASteps", 0.01, 10, 1.0f, 5},
                                         FixedStepCase{"LongFramesRunSeveral", 0.05, 10, 1.0f, 25},
                                         FixedStepCase{"HalfTimeScaleHalvesThem", 0.02, 10, 0.5f, 5},
                                         FixedStepCase{"TimeScaleZeroStopsThem", 0.02, 10, 0.0f, 0},
                                         // Game time per frame is capped (1/3 s) and so are the steps per frame (8).
                                         FixedStepCase{"ASlowFrameIsCapped", 2.0, 1, 1.0f, 8}),
                         [](const testing::TestParamInfo<FixedStepCase>& param) {
                           return std::string(param.param.name);
                         });

// The capped frame has game time for 16 steps but runs 8. The remainder must be dropped: if it
// were carried over, the normal frame that follows would run more than one step. Unscaled time
// still counts the full 2 s.
TEST_F(WorldCallbacksTest, ASlowFrameAdvancesGameTimeByTheCapAndOwesNothingAfter) {
  CreateProbe("a");
  Step(1, 2.0);
  EXPECT_FLOAT_EQ(world.time.deltaTime, world.time.maximumDeltaTime);
  EXPECT_NEAR(world.time.time, world.time.maximumDeltaTime, 1e-6);
  EXPECT_DOUBLE_EQ(world.time.unscaledTime, 2.0);
  Take();
  Step();
  EXPECT_EQ(CountOf(Take(), "a.FixedUpdate"), 1);
}

TEST_F(WorldCallbacksTest, TimeInsideFixedUpdateIsTheFixedStep) {
  Probe& a = CreateProbe("a");
  std::vector<float> fixedDeltas;
  std::vector<double> fixedTimes;
  a.onCallback = [&](std::string_view callback) {
    if (callback != "FixedUpdate") return;
    fixedDeltas.push_back(engine::Time::deltaTime());
    fixedTimes.push_back(engine::Time::time());
  };
  Step(1, 0.05);
  // A 0.05 s frame holds two whole steps of 0.02 s, with 0.01 s left over. Inside them the clock
  // reads the time of each step, 0.02 and then 0.04, and not that of the frame.
  ASSERT_EQ(fixedDeltas.size(), 2u);
  EXPECT_FLOAT_EQ(fixedDeltas[0], 0.02f);
  EXPECT_NEAR(fixedTimes[0], 0.02, 1e-6);
  EXPECT_NEAR(fixedTimes[1], 0.04, 1e-6);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.05f);  // back to the frame's time outside
}

// Overrides only Update; a class derived from it overrides nothing itself.
struct Mover : engine::Behaviour {
  int updates = 0;
  void Update() override { ++updates; }
};
// Empty on purpose: it shows that the inherited override is both found in the type information and
// called through the derived type.
struct FastMover : Mover {};

// The callbacks value is a set of bits, one per overridden callback. Equality with kUpdate
// therefore also says that no other bit is set.
TEST_F(WorldCallbacksTest, OnlyTheOverriddenCallbacksAreKnownAndCalled) {
  EXPECT_EQ(engine::TypeOf<Mover>().callbacks, engine::kUpdate);
  // An override in a base class counts for the classes below it.
  EXPECT_EQ(engine::TypeOf<FastMover>().callbacks, engine::kUpdate);
  EXPECT_EQ(engine::TypeOf<Probe>().callbacks & engine::kOnTriggerEnter, 0u);

  FastMover& m = world.CreateObject("m").AddComponent<FastMover>();
  Step(3);
  EXPECT_EQ(m.updates, 3);
}

TEST_F(WorldCallbacksTest, AnObjectMadeInUpdateIsAwakeAtOnceAndUpdatesFromTheNextFrame) {
  Probe& spawner = CreateProbe("spawner");
  spawner.onCallback = [&](std::string_view callback) {
    // Tied to the second frame, so exactly one object is made; without the condition each later
    // frame would add another.
    if (callback == "Update" && world.time.frameCount == 2) CreateProbe("made");
  };
  Step();
  Take();
  Step();
  // The new object gets neither Update nor LateUpdate in the frame that made it, although the
  // LateUpdate walk had not begun yet. Its Start comes first thing in the next frame.
  EXPECT_EQ(Take(),
            (Journal{"spawner.FixedUpdate", "spawner.Update", "made.Awake", "made.OnEnable", "spawner.LateUpdate"}));
  Step();
  EXPECT_EQ(Take(), (Journal{"made.Start", "spawner.FixedUpdate", "made.FixedUpdate", "spawner.Update", "made.Update",
                             "spawner.LateUpdate", "made.LateUpdate"}));
}

TEST_F(WorldCallbacksTest, AnObjectMadeInFixedUpdateStartsBeforeItsFirstFixedUpdate) {
  Probe& spawner = CreateProbe("spawner");
  Step();
  // Without this flag the second fixed step would make another object.
  bool made = false;
  spawner.onCallback = [&](std::string_view callback) {
    if (callback == "FixedUpdate" && !made) {
      made = true;
      CreateProbe("made");
    }
  };
  Take();
  // The object is made in the first step and its Start runs between the two steps, so a pending
  // Start does not wait for the next frame when a fixed step comes sooner.
  Step(1, 0.04);  // two fixed steps
  EXPECT_EQ(Take(),
            (Journal{"spawner.FixedUpdate", "made.Awake", "made.OnEnable", "made.Start", "spawner.FixedUpdate",
                     "made.FixedUpdate", "spawner.Update", "made.Update", "spawner.LateUpdate", "made.LateUpdate"}));
}

// The victim was created after the killer, so its Update was still to come in that walk and has to
// be skipped. It stays in place until the end of the frame, where OnDisable and OnDestroy follow
// the killer's LateUpdate.
TEST_F(WorldCallbacksTest, AnObjectDestroyedMidFrameStopsAtOnceAndGoesAtTheEndOfTheFrame) {
  Probe& killer = CreateProbe("killer");
  Probe& victim = CreateProbe("victim");
  Step();
  killer.onCallback = [&](std::string_view callback) {
    if (callback == "Update") world.Destroy(victim.gameObject());
  };
  Take();
  Step();
  EXPECT_EQ(Take(), (Journal{"killer.FixedUpdate", "victim.FixedUpdate", "killer.Update", "killer.LateUpdate",
                             "victim.OnDisable", "victim.OnDestroy"}));
  // The callback holds a reference to the victim, which is now destroyed, so it must be removed
  // before the next Update.
  killer.onCallback = nullptr;
  Step();
  EXPECT_EQ(Take(), (Journal{"killer.FixedUpdate", "killer.Update", "killer.LateUpdate"}));
}

TEST_F(WorldCallbacksTest, AnObjectThatDestroysItselfInUpdateGetsNoLateUpdate) {
  Probe& a = CreateProbe("a");
  Step();
  a.onCallback = [&](std::string_view callback) {
    if (callback == "Update") world.Destroy(a.gameObject());
  };
  Take();
  Step();
  EXPECT_EQ(Take(), (Journal{"a.FixedUpdate", "a.Update", "a.OnDisable", "a.OnDestroy"}));
}

// The "off" child was switched off by itself, so it stays silent both when its parent goes down
// and when it comes back. The others keep their own active flag and are off only through the
// parent.
TEST_F(WorldCallbacksTest, DeactivatingAParentDisablesTheTreeAndReactivatingEnablesIt) {
  GameObject& parent = world.CreateObject("parent");
  AddProbe(parent, "parent");
  GameObject& child = parent.CreateChild("child");
  AddProbe(child, "child");
  AddProbe(child.CreateChild("grandchild"), "grandchild");
  GameObject& off = parent.CreateChild("off");
  AddProbe(off, "off");
  off.SetActive(false);
  Step();
  Take();

  parent.SetActive(false);
  EXPECT_EQ(Take(), (Journal{"parent.OnDisable", "child.OnDisable", "grandchild.OnDisable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  Step(2);
  EXPECT_EQ(Take(), Journal{});

  parent.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"parent.OnEnable", "child.OnEnable", "grandchild.OnEnable"}));
  // One frame is run because a repeated Start would show up there, not in SetActive.
  Step();
  // Start ran before the deactivation and does not run again.
  EXPECT_EQ(CountOf(Take(), "child.Start"), 0);
  EXPECT_FALSE(off.activeInHierarchy());
}

TEST_F(WorldCallbacksTest, ReparentingUnderAnInactiveParentDisablesAndMovingOutEnables) {
  GameObject& hangar = world.CreateObject("hangar");
  hangar.SetActive(false);
  GameObject& drone = world.CreateObject("drone");
  AddProbe(drone, "drone");
  Take();
  drone.transform().SetParent(&hangar.transform());
  // The drone's own flag is untouched: it goes off because the parent it was put under is
  // inactive.
  EXPECT_EQ(Take(), Journal{"drone.OnDisable"});
  drone.transform().SetParent(nullptr);
  EXPECT_EQ(Take(), Journal{"drone.OnEnable"});

  GameObject& parked = hangar.CreateChild("parked");
  AddProbe(parked, "parked");
  // Made under an inactive parent, it has not been awake yet, so moving it to an active one brings
  // its first Awake along with OnEnable.
  parked.transform().SetParent(&drone.transform());
  EXPECT_EQ(Take(), (Journal{"parked.Awake", "parked.OnEnable"}));
}

// Nothing at all is called while the parent is off, however many frames pass. The first activation
// then runs Awake and OnEnable together for each object, the parent before the child.
TEST_F(WorldCallbacksTest, AComponentOnAnInactiveObjectAwakesWhenFirstActivated) {
  GameObject& parent = world.CreateObject("parent");
  parent.SetActive(false);
  GameObject& child = parent.CreateChild("child");
  AddProbe(parent, "parent");
  AddProbe(child, "child");
  Step(2);
  EXPECT_EQ(Take(), Journal{});

  parent.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));
  Step();
  EXPECT_EQ(Take(), (Journal{"parent.Start", "child.Start", "parent.FixedUpdate", "child.FixedUpdate", "parent.Update",
                             "child.Update", "parent.LateUpdate", "child.LateUpdate"}));
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(CountOf(Take(), "parent.Awake"), 0);  // once only
}

// Disabling comes after Awake and OnEnable but before any frame, so Start is still owed. It is not
// lost: it runs in the first frame after enabling, ahead of the fixed step.
TEST_F(WorldCallbacksTest, ABehaviourDisabledBeforeItsFirstFrameStartsWhenEnabled) {
  Probe& a = CreateProbe("a");
  a.enabled(false);
  EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  Step(2);
  EXPECT_EQ(Take(), Journal{});
  EXPECT_FALSE(a.isActiveAndEnabled());

  a.enabled(true);
  EXPECT_EQ(Take(), Journal{"a.OnEnable"});
  Step();
  EXPECT_EQ(Take(), (Journal{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldCallbacksTest, AThrowingUpdateIsLoggedAndTheFrameGoesOn) {
  Probe& a = CreateProbe("a");
  CreateProbe("b");
  a.onCallback = [](std::string_view callback) {
    if (callback == "Update") throw std::runtime_error("out of ammo");
  };
  Step();
  Take();
  Step();
  EXPECT_EQ(Take(),
            (Journal{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  // The callback is already set for the first Step, so both frames throw. The behaviour is not
  // switched off by it: its LateUpdate still runs and its Update is called again.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);  // one per frame
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Update of Probe on a failed: out of ammo"));
}

TEST_F(WorldCallbacksTest, EachLoopCallbackThatThrowsIsLoggedEvenAfterDestroyingItsObject) {
  Probe& a = CreateProbe("a");
  CreateProbe("b");
  a.onCallback = [&](std::string_view callback) {
    // An int is not a std::exception and has no message to print, so the log line is expected only
    // up to "failed".
    if (callback == "FixedUpdate" || callback == "LateUpdate") throw 42;
    if (callback == "Update") {
      world.Destroy(a.gameObject());
      throw std::runtime_error("self-destruct");
    }
  };
  Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FixedUpdate of Probe on a failed"));
  // The message text is what tells the two apart, since "FixedUpdate of Probe on a failed" also
  // contains the words "Update of Probe on a failed".
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Update of Probe on a failed: self-destruct"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);  // destroyed in Update: no LateUpdate
  // The second behaviour still gets its LateUpdate, so neither the throws nor the destruction cut
  // the frame short for others.
  EXPECT_EQ(CountOf(Take(), "b.LateUpdate"), 1);
}

}  // namespace
}  // namespace core_test
