/*
 * Checks how a coroutine scheduler starts, resumes, nests, stops and frees its routines. The tests
 * start small coroutines, most of which append lines to a shared log, then move time on through
 * the fixture's Frame or by calling the scheduler directly, and compare the log with the exact
 * lines and order expected. Coroutines that could outlast a test step hold an Alive guard, so the
 * alive counter shows whether their frames were destroyed and not merely left unscheduled. The
 * owner members matter only by address, as the keys that tie routines to StopAll.
 */
#include "engine/core/routine_scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tests/support/alive.h"

namespace {

using engine::NextFixedStep;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineId;
using engine::RoutineScheduler;
using engine::RoutineWaitFor;
using engine::Wait;
using engine::WaitRealtime;

using Log = std::vector<std::string>;

using testing_support::Alive;

// The name is taken by value because the body goes on after the caller's expression has ended; a
// reference to a temporary string would dangle after the first wait. The log is only pointed to,
// so it must outlive the routine.
Routine WaitOnce(Log* log, std::string name, RoutineWaitFor wait) {
  log->push_back(name + " start");
  co_await wait;
  log->push_back(name + " done");
}

// The loop has no exit, so such a routine ends only when it is stopped or its scheduler goes away.
// The number logged is the count of resumes: "b 1" means it has been resumed exactly once.
Routine EveryFrame(Log* log, std::string name, int* alive) {
  // Lives in the coroutine frame, so its destructor runs when that frame is destroyed, even if the
  // body is suspended in the endless loop.
  Alive guard(*alive);
  for (int i = 1;; ++i) {
    co_await NextFrame();
    log->push_back(name + " " + std::to_string(i));
  }
}

// Drives a scheduler the way the world does: game time scaled, real time not.
struct RoutineTest : testing::Test {
  RoutineScheduler scheduler;
  Log log;
  double gameTime = 0.0;
  double realTime = 0.0;
  int alive = 0;
  int owner = 0;
  int otherOwner = 0;

  // Keeps both clocks as running totals, because ResumeFrame takes absolute times and not deltas.
  // Frame(0.02, 0.5) moves real time by 0.02 and game time by 0.01; a scale of 0 moves real time
  // alone.
  void Frame(double realDelta = 0.02, double timeScale = 1.0) {
    realTime += realDelta;
    gameTime += realDelta * timeScale;
    scheduler.ResumeFrame(gameTime, realTime);
  }
  // Frames until `line` is logged; -1 if it is not within `limit` frames.
  int FramesUntil(const std::string& line, double realDelta, double timeScale, int limit = 200) {
    for (int frame = 1; frame <= limit; ++frame) {
      Frame(realDelta, timeScale);
      // Only the last line is compared, so the awaited line must be the last one logged in its
      // frame.
      if (!log.empty() && log.back() == line) return frame;
    }
    return -1;
  }
};

TEST_F(RoutineTest, StartRunsTheRoutineAtOnceUntilItsFirstWait) {
  const RoutineId id = scheduler.Start(WaitOnce(&log, "r", NextFrame()), &owner);
  EXPECT_EQ(log, (Log{"r start"}));
  EXPECT_TRUE(scheduler.IsRunning(id));
  EXPECT_EQ(scheduler.Count(), 1);
  Frame();
  EXPECT_EQ(log, (Log{"r start", "r done"}));
  EXPECT_FALSE(scheduler.IsRunning(id));
  EXPECT_EQ(scheduler.Count(), 0);
}

struct WaitCase {
  // Becomes part of the generated test's name, so it has to be unique and made of characters valid
  // in an identifier.
  const char* name;
  RoutineWaitFor wait;
  double timeScale;
  int expectedFrame;  // of 0.02 s real time each; -1: not within 200 frames
};

// The parameter interface is mixed in separately because RoutineTest already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class RoutineWaitTest : public RoutineTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesOnTheFrameItsWaitEnds) {
  const WaitCase& c = GetParam();
  scheduler.Start(WaitOnce(&log, "r", c.wait), &owner);
  EXPECT_EQ(FramesUntil("r done", 0.02, c.timeScale), c.expectedFrame);
}

// Each wait begins at time 0, before any frame. Wait(0.05) sees 0.02 and 0.04, both too early,
// then 0.06, hence frame 3. At half speed a frame adds 0.01 s of game time, so Wait(1.0) needs 100
// frames.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest,
                         testing::Values(WaitCase{"NextFrame", NextFrame(), 1.0, 1},
                                         WaitCase{"GameTimeZero", Wait(0.0), 1.0, 1},
                                         // Fifty 0.02 s frames sum to just under 1 s in doubles; still frame 50.
                                         WaitCase{"GameTime", Wait(1.0), 1.0, 50},
                                         WaitCase{"GameTimeBetweenFrames", Wait(0.05), 1.0, 3},
                                         WaitCase{"GameTimeHalfSpeed", Wait(1.0), 0.5, 100},
                                         WaitCase{"GameTimeStandsStillAtScaleZero", Wait(0.1), 0.0, -1},
                                         WaitCase{"RealTime", WaitRealtime(1.0), 1.0, 50},
                                         WaitCase{"RealTimeRunsAtScaleZero", WaitRealtime(1.0), 0.0, 50},
                                         WaitCase{"FixedStepIsNotAFrame", NextFixedStep(), 1.0, -1}),
                         [](const testing::TestParamInfo<WaitCase>& param) { return param.param.name; });

TEST_F(RoutineTest, FixedStepWaitsResumeOnTheFixedStepOnly) {
  scheduler.Start(WaitOnce(&log, "fixed", NextFixedStep()), &owner);
  scheduler.Start(WaitOnce(&log, "frame", NextFrame()), &owner);
  scheduler.ResumeFixedStep();
  EXPECT_EQ(log, (Log{"fixed start", "frame start", "fixed done"}));
}

// The waits begin at 10.0 and 3.0, so they end at 11.0 and 4.0. The first resume falls short of
// both, leaving just the two start lines; the next two move one clock at a time, so a wait
// measured on the wrong clock would show.
TEST_F(RoutineTest, TimedWaitsCountFromTheClockTheWorldSet) {
  scheduler.SetClock(10.0, 3.0);
  scheduler.Start(WaitOnce(&log, "game", Wait(1.0)), &owner);
  scheduler.Start(WaitOnce(&log, "real", WaitRealtime(1.0)), &owner);
  scheduler.ResumeFrame(10.9, 3.9);
  EXPECT_EQ(log.size(), 2u);
  scheduler.ResumeFrame(11.0, 3.9);
  EXPECT_EQ(log.back(), "game done");
  scheduler.ResumeFrame(11.0, 4.0);
  EXPECT_EQ(log.back(), "real done");
}

Routine Child(Log* log, std::string name, int frames) {
  log->push_back(name + " in");
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  log->push_back(name + " out");
}

Routine Parent(Log* log) {
  log->push_back("parent in");
  co_await Child(log, "child", 2);
  log->push_back("parent between");
  co_await Child(log, "instant", 0);  // never waits: the parent goes straight on
  log->push_back("parent out");
}

// The child needs two frames. The first only moves it to its second wait and logs nothing; the
// second ends it, and the parent then runs to its own end within that same frame, including the
// child that never waits.
TEST_F(RoutineTest, AwaitedRoutineRunsAsAChildAndTheParentResumesWhenItEnds) {
  const RoutineId id = scheduler.Start(Parent(&log), &owner);
  EXPECT_EQ(log, (Log{"parent in", "child in"}));
  Frame();
  EXPECT_EQ(log.size(), 2u);
  Frame();
  EXPECT_EQ(log,
            (Log{"parent in", "child in", "child out", "parent between", "instant in", "instant out", "parent out"}));
  EXPECT_FALSE(scheduler.IsRunning(id));
}

Routine Grandparent(Log* log, int* alive) {
  Alive guard(*alive);
  co_await EveryFrame(log, "grandchild", alive);
}

TEST_F(RoutineTest, StoppingAParentEndsItsChildrenToo) {
  const RoutineId id = scheduler.Start(Grandparent(&log, &alive), &owner);
  Frame();
  // One guard belongs to the parent and one to its child, both on the same counter. Stop must
  // bring it to 0 before it returns, not at the next frame.
  EXPECT_EQ(alive, 2);
  scheduler.Stop(id);
  EXPECT_EQ(alive, 0);
  Frame();
  EXPECT_EQ(log, (Log{"grandchild 1"}));
}

// The other owner's routine is started between the two that get stopped, so removing its
// neighbours must neither drop nor skip it.
TEST_F(RoutineTest, StopAllEndsOnlyThatOwnersRoutines) {
  scheduler.Start(EveryFrame(&log, "a1", &alive), &owner);
  scheduler.Start(EveryFrame(&log, "b", &alive), &otherOwner);
  scheduler.Start(EveryFrame(&log, "a2", &alive), &owner);
  scheduler.StopAll(&owner);
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(scheduler.Count(), 1);
  Frame();
  EXPECT_EQ(log, (Log{"b 1"}));
}

Routine StartsAnother(Log* log, RoutineScheduler* scheduler, int* alive) {
  co_await NextFrame();
  log->push_back("starter resumed");
  scheduler->Start(EveryFrame(log, "late", alive), nullptr);
  co_await NextFrame();  // waiting again during the walk: next walk too
  log->push_back("starter again");
}

// In the first frame the starter resumes, starts "late", which waits at once without logging, and
// then waits again itself. Resuming either in that same walk would add lines to the first check.
TEST_F(RoutineTest, ARoutineStartedOrWaitingAgainDuringAWalkWaitsForTheNextWalk) {
  scheduler.Start(StartsAnother(&log, &scheduler, &alive), &owner);
  Frame();
  EXPECT_EQ(log, (Log{"starter resumed"}));
  Frame();
  // Resumed in the order they began waiting: "late" waited before the starter waited again.
  EXPECT_EQ(log, (Log{"starter resumed", "late 1", "starter again"}));
}

// The id is passed by pointer because Start returns it only after the body has run to its first
// wait. It may therefore be read only after that wait, when the test has assigned it.
Routine StopsItself(Log* log, RoutineScheduler* scheduler, const RoutineId* self, int* alive) {
  Alive guard(*alive);
  co_await NextFrame();
  scheduler->Stop(*self);
  log->push_back(scheduler->IsRunning(*self) ? "still running" : "stopped");
  // Goes on until its next wait, like a scripting coroutine that stops itself.
  co_await NextFrame();
  log->push_back("never");
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
  RoutineId self;
  self = scheduler.Start(StopsItself(&log, &scheduler, &self, &alive), &owner);
  Frame();
  EXPECT_EQ(log, (Log{"stopped"}));
  // The frame is already destroyed when Frame returns: reaching the next wait is what ends a
  // stopped routine, with no further walk needed.
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(scheduler.Count(), 0);
  Frame();
  EXPECT_EQ(log, (Log{"stopped"}));
}

// Stops its target before its own first wait, so the call happens inside the Start that launched
// it.
Routine StopsAtOnce(RoutineScheduler* scheduler, const RoutineId* target) {
  scheduler->Stop(*target);
  co_await NextFrame();
}

Routine StartsItsStopper(Log* log, RoutineScheduler* scheduler, const RoutineId* self, int* alive) {
  Alive guard(*alive);
  co_await NextFrame();
  // The started routine runs at once, inside this one, and stops this one while it is on the stack.
  scheduler->Start(StopsAtOnce(scheduler, self), nullptr);
  log->push_back(scheduler->IsRunning(*self) ? "still running" : "stopped");
  co_await NextFrame();
  log->push_back("never");
}

TEST_F(RoutineTest, ARoutineStoppedByOneItStartedEndsAtItsNextWait) {
  RoutineId self;
  self = scheduler.Start(StartsItsStopper(&log, &scheduler, &self, &alive), &owner);
  Frame();
  EXPECT_EQ(log, (Log{"stopped"}));
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(scheduler.Count(), 1);  // the stopper, waiting for the next frame
  Frame();
  EXPECT_EQ(log, (Log{"stopped"}));
  EXPECT_EQ(scheduler.Count(), 0);
}

Routine StopsOwner(RoutineScheduler* scheduler, const void* owner) {
  co_await NextFrame();
  scheduler->StopAll(owner);
}

// All three wait for the same frame, in starting order. By the time the walk reaches the victim it
// is stopped, so it logs nothing and its guard is gone; the one still alive is the bystander.
TEST_F(RoutineTest, ARoutineStoppedByAnotherDuringAWalkIsNotResumed) {
  // The first stops its whole owner (itself and the later one) mid-walk, as a deactivation does.
  scheduler.Start(StopsOwner(&scheduler, &owner), &owner);
  scheduler.Start(EveryFrame(&log, "victim", &alive), &owner);
  scheduler.Start(EveryFrame(&log, "bystander", &alive), &otherOwner);
  Frame();
  EXPECT_EQ(log, (Log{"bystander 1"}));
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(scheduler.Count(), 1);
}

TEST_F(RoutineTest, IdsOfEndedRoutinesNeverNameANewOne) {
  const RoutineId old = scheduler.Start(EveryFrame(&log, "old", &alive), &owner);
  scheduler.Stop(old);
  const RoutineId fresh = scheduler.Start(EveryFrame(&log, "new", &alive), &owner);
  EXPECT_EQ(fresh.slot, old.slot);  // the slot is reused...
  EXPECT_FALSE(scheduler.IsRunning(old));
  scheduler.Stop(old);  // ...yet the stale id stops nothing
  EXPECT_TRUE(scheduler.IsRunning(fresh));
  Frame();
  EXPECT_EQ(log, (Log{"new 1"}));
}

// Throws after a wait, so the exception arises inside ResumeFrame and not inside Start.
Routine Throws() {
  co_await NextFrame();
  throw std::runtime_error("boom");
}

Routine ParentOfThrower(Log* log) {
  co_await Throws();
  log->push_back("parent went on");
}

TEST_F(RoutineTest, ARoutineThatThrowsIsLoggedAndStoppedWithItsParents) {
  engine::LogCapture capture;
  const RoutineId id = scheduler.Start(ParentOfThrower(&log), &owner);
  // Started after the thrower, so its line proves that the exception neither escapes the walk nor
  // cuts it short.
  scheduler.Start(EveryFrame(&log, "other", &alive), &owner);
  Frame();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "boom"));
  EXPECT_FALSE(scheduler.IsRunning(id));
  EXPECT_EQ(log, (Log{"other 1"}));
}

TEST_F(RoutineTest, StartingAnEmptyRoutineIsAProgrammerError) {
  engine::LogCapture capture;
  Routine routine = EveryFrame(&log, "r", &alive);
  // Moving the routine into Start leaves the local one empty, which is what the second call is
  // given.
  scheduler.Start(std::move(routine), &owner);
  // Debug builds stop at the call; release builds log it and start nothing.
  EXPECT_DEBUG_DEATH(EXPECT_FALSE(scheduler.Start(std::move(routine), &owner)),  // NOLINT: moved-from on purpose
                     "empty routine");
#ifdef NDEBUG
  // Checked in release builds only: in debug builds the death test runs the failing call in a
  // child process, so its log entry never reaches this capture.
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
#endif
  EXPECT_EQ(scheduler.Count(), 1);
}

TEST_F(RoutineTest, UnstartedRoutinesAndTheSchedulerFreeTheirFrames) {
  { Routine unstarted = EveryFrame(&log, "never", &alive); }
  {
    RoutineScheduler local;
    local.Start(EveryFrame(&log, "a", &alive), &owner);
    local.Start(Grandparent(&log, &alive), &owner);
    // One guard from "a" and two from the grandparent with its child. No frame is run, so the log
    // must stay empty.
    EXPECT_EQ(alive, 3);
  }
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(log.empty());
}

}  // namespace
