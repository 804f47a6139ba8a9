// Routines started on behaviours and named delayed calls, as the loop runs them: game and real
// time, and what ends them when their object goes away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/method_table.h"
#include "engine/core/routine.h"
#include "engine/core/src/invoke_scheduler.h"  // the world's scheduler, to see that nothing is left
#include "tests/support/alive.h"
#include "tests/support/world_fixture.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::Routine;

using Notes = std::vector<std::string>;

using testing_support::Alive;

// The routine may resume long after the call that made it, so the note and the wait are taken by
// value and kept in the coroutine's own frame. Only the list is reached through a pointer, when
// the wait is over.
Routine NoteAfter(Notes* notes, std::string note, engine::RoutineWaitFor wait) {
  co_await wait;
  notes->push_back(note);
}

// Counts before it waits, so starting it gives the first tick and n frames give n + 1. The loop
// has no exit: the guard goes only when the coroutine's frame is destroyed, which is how the tests
// see through `alive` that a routine has really ended.
Routine TickEveryFrame(int* ticks, int* alive) {
  Alive guard(*alive);
  for (;;) {
    ++*ticks;
    co_await engine::NextFrame();
  }
}

struct Pilot : engine::Behaviour {};

class WorldRoutinesTest : public testing_support::WorldFixture {
protected:
  Pilot& pilot = world.CreateObject("pilot").AddComponent<Pilot>();
  Notes notes;
  int ticks = 0;
  int alive = 0;
};

TEST_F(WorldRoutinesTest, AtTimeScaleZeroGameTimeWaitsStandStillAndRealTimeWaitsRun) {
  pilot.StartCoroutine(NoteAfter(&notes, "game", engine::Wait(1.0)));
  pilot.StartCoroutine(NoteAfter(&notes, "real", engine::WaitRealtime(1.0)));
  // Set after both waits have begun, so the game-time wait must stop counting midway through its
  // life, not just at its start.
  engine::Time::SetTimeScale(0.0f);
  StepSeconds(0.9);
  EXPECT_EQ(notes, Notes{});
  StepSeconds(0.2);
  EXPECT_EQ(notes, Notes{"real"});
  StepSeconds(5.0);
  EXPECT_EQ(notes, Notes{"real"});

  engine::Time::SetTimeScale(1.0f);
  // None of the 6.1 s stepped at scale zero counts towards the game-time wait: it still needs a
  // full second from here, so 0.9 s is too little and 1.1 s is enough.
  StepSeconds(0.9);
  EXPECT_EQ(notes, Notes{"real"});
  StepSeconds(0.2);
  // The outer parentheses stop the macro from taking the comma between the braces as the end of an
  // argument.
  EXPECT_EQ(notes, (Notes{"real", "game"}));
}

// Starts a game-time wait in Start and notes the game time it began and ended.
struct Sentry : engine::Behaviour {
  // Negative until set, since game time in the test is not: the ASSERT_GE in the test can tell a
  // wait that never ended from one that ended at once.
  double began = -1.0;
  double ended = -1.0;
  void Start() override {
    began = engine::Time::time();
    StartCoroutine(Watch());
  }
  Routine Watch() {
    co_await engine::Wait(0.25);
    ended = engine::Time::time();
  }
};

// With frames of 0.1 s, Start runs at 0.1 and the wait is due at 0.35. That falls between the
// frames at 0.3 and 0.4, so the routine resumes at 0.4, having waited 0.3 s: a wait may run over
// by part of a frame but never falls short.
TEST_F(WorldRoutinesTest, AWaitBegunInStartCountsFromThatFrame) {
  Sentry& sentry = world.CreateObject("sentry").AddComponent<Sentry>();
  Step(1, 0.1);
  EXPECT_NEAR(sentry.began, 0.1, 1e-6);  // Start sees the time of the frame it runs in
  Step(5, 0.1);
  ASSERT_GE(sentry.ended, 0.0);
  EXPECT_GE(sentry.ended - sentry.began, 0.25 - 1e-6);
  EXPECT_NEAR(sentry.ended, 0.4, 1e-6);
}

TEST_F(WorldRoutinesTest, ARoutineEndsWhenItsObjectIsDestroyed) {
  pilot.StartCoroutine(TickEveryFrame(&ticks, &alive));
  Step(3);
  EXPECT_EQ(ticks, 4);  // once when started, then once per frame
  world.Destroy(pilot.gameObject());
  EXPECT_EQ(alive, 0);  // at once, not at the end of the frame
  Step(3);
  EXPECT_EQ(ticks, 4);
  // The scheduler has dropped its entry too, not merely stopped resuming it.
  EXPECT_EQ(world.routines().Count(), 0);
}

TEST_F(WorldRoutinesTest, ARoutineEndsWhenItsObjectIsDeactivatedAndDoesNotComeBack) {
  GameObject& squad = world.CreateObject("squad");
  pilot.transform().SetParent(&squad.transform());
  pilot.StartCoroutine(TickEveryFrame(&ticks, &alive));
  Step();
  // Only the parent is switched off; the pilot's own flag is left alone. Losing its active state
  // through an ancestor is enough to end the routine.
  squad.SetActive(false);
  EXPECT_EQ(alive, 0);
  squad.SetActive(true);
  Step(3);
  // One tick at the start and one from the single frame before the deactivation. A routine that
  // came back would have added three more.
  EXPECT_EQ(ticks, 2);
}

// Unlike deactivating the object, switching off only the behaviour ends nothing: one tick at the
// start plus two frames make three.
TEST_F(WorldRoutinesTest, DisablingTheBehaviourLeavesItsRoutinesRunning) {
  pilot.StartCoroutine(TickEveryFrame(&ticks, &alive));
  pilot.enabled(false);
  Step(2);
  EXPECT_EQ(ticks, 3);
}

TEST_F(WorldRoutinesTest, StoppingOneRoutineLeavesTheOthers) {
  const engine::RoutineId first = pilot.StartCoroutine(TickEveryFrame(&ticks, &alive));
  int otherTicks = 0;
  pilot.StartCoroutine(TickEveryFrame(&otherTicks, &alive));
  pilot.StopCoroutine(first);
  Step(2);
  // The tick made by StartCoroutine itself; the routine was stopped before any frame ran.
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(otherTicks, 3);
  pilot.StopAllCoroutines();
  // Both routines share this counter, so zero means the stopped one and the running one have each
  // released their frame.
  EXPECT_EQ(alive, 0);
}

TEST_F(WorldRoutinesTest, ARoutineCannotStartOnAnInactiveObject) {
  pilot.gameObject().SetActive(false);
  const engine::RoutineId id = pilot.StartCoroutine(TickEveryFrame(&ticks, &alive));
  EXPECT_FALSE(id);
  // Calling the coroutine function only makes the routine; its body first runs inside
  // StartCoroutine. A refused start therefore leaves no tick and no guard behind.
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "StartCoroutine on Pilot"));
}

// Calls itself by name: the delayed calls go through its method table.
struct Mortar : engine::Behaviour {
  int fired = 0;
  int reloaded = 0;
  void Fire() { ++fired; }
  void Reload() { ++reloaded; }
  static const engine::MethodTable& Methods() {
    // Built on the first call and shared by every Mortar. The strings are the names that Invoke,
    // InvokeRepeating, CancelInvoke and IsInvoking are given; a method left out of the table
    // cannot be scheduled by name.
    static const engine::MethodTable table =
        engine::MethodTable::Of<Mortar>({{"Fire", &Mortar::Fire}, {"Reload", &Mortar::Reload}});
    return table;
  }
  const engine::MethodTable* GetMethods() const override { return &Methods(); }
};

class WorldInvokeTest : public testing_support::WorldFixture {
protected:
  Mortar& mortar = world.CreateObject("mortar").AddComponent<Mortar>();
};

TEST_F(WorldInvokeTest, InvokeCallsOnceAfterTheDelayInGameTime) {
  mortar.Invoke("Fire", 1.0f);
  EXPECT_TRUE(mortar.IsInvoking("Fire"));
  EXPECT_FALSE(mortar.IsInvoking("Reload"));
  StepSeconds(0.9);
  EXPECT_EQ(mortar.fired, 0);
  StepSeconds(0.2);
  EXPECT_EQ(mortar.fired, 1);
  EXPECT_FALSE(mortar.IsInvoking("Fire"));
  // Long enough for two or three more calls if the one-shot call were repeated by mistake.
  StepSeconds(3.0);
  EXPECT_EQ(mortar.fired, 1);
}

// The 2 s stepped at scale zero use up none of the 0.5 s delay, so the call comes only after 0.6 s
// at normal speed.
TEST_F(WorldInvokeTest, AnInvokeWaitsWhileTheTimeScaleIsZero) {
  mortar.Invoke("Fire", 0.5f);
  engine::Time::SetTimeScale(0.0f);
  StepSeconds(2.0);
  EXPECT_EQ(mortar.fired, 0);
  engine::Time::SetTimeScale(1.0f);
  StepSeconds(0.6);
  EXPECT_EQ(mortar.fired, 1);
}

TEST_F(WorldInvokeTest, InvokeRepeatingCallsAfterTheDelayThenAtTheRateUntilCancelled) {
  mortar.InvokeRepeating("Fire", 0.5f, 0.25f);
  mortar.InvokeRepeating("Reload", 0.05f, 1.0f);
  StepSeconds(0.4);
  EXPECT_EQ(mortar.fired, 0);
  // Stops between the calls due at 1.0 and 1.25, so small rounding in the summed frame times
  // cannot change the count.
  StepSeconds(0.7);  // 1.1 s: at 0.5, 0.75 and 1.0
  EXPECT_EQ(mortar.fired, 3);
  // Cancelling by name ends only the calls of that name; without a name, as further down, it ends
  // all those the behaviour still has.
  mortar.CancelInvoke("Fire");
  EXPECT_FALSE(mortar.IsInvoking("Fire"));
  EXPECT_TRUE(mortar.IsInvoking("Reload"));
  StepSeconds(1.0);
  EXPECT_EQ(mortar.fired, 3);
  EXPECT_EQ(mortar.reloaded, 3);  // 0.05, 1.05, 2.05

  mortar.CancelInvoke();
  EXPECT_FALSE(mortar.IsInvoking("Reload"));
  StepSeconds(2.0);
  EXPECT_EQ(mortar.reloaded, 3);
}

TEST_F(WorldInvokeTest, DestroyingTheObjectCancelsItsCallsAtOnce) {
  mortar.Invoke("Fire", 0.1f);
  mortar.InvokeRepeating("Reload", 0.1f, 0.1f);
  world.Destroy(mortar.gameObject());
  // The mortar may still be used here because a destroyed object lives until the end of the frame.
  // After the step below, only the world's scheduler is asked.
  EXPECT_FALSE(mortar.IsInvoking("Fire"));
  EXPECT_EQ(world.invokes().Count(), 0);
  StepSeconds(1.0);
  EXPECT_EQ(world.invokes().Count(), 0);
}

TEST_F(WorldInvokeTest, AnUnknownNameIsLoggedAndNothingIsScheduled) {
  mortar.Invoke("Explode", 0.1f);
  mortar.InvokeRepeating("Explode", 0.1f, 0.1f);
  // The name is looked up when the call is requested, not when it falls due: each request logs its
  // own error before any frame has run.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Mortar.Explode"));
  EXPECT_FALSE(mortar.IsInvoking("Explode"));
  EXPECT_EQ(world.invokes().Count(), 0);
}

}  // namespace
}  // namespace core_test
