/*
 * Tests delayed and repeating calls against a game clock that the tests advance by hand. A call is
 * identified by its owner and a numeric name, and reaches the owner through a plain function
 * pointer. Frames moves the clock and runs the scheduler once per frame, and Receive logs owner,
 * name and frame, so "a.2@3" means that a got call 2 in frame 3. The onCall hook lets a call
 * change the schedule from inside a run.
 */
#include "engine/core/src/invoke_scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"

namespace {

using engine::InvokeScheduler;

constexpr uint32_t kSpawn = 1;
constexpr uint32_t kDie = 2;

// A stand-in owner: logs each call it receives with the frame it came in.
struct Target {
  std::string name;
  std::vector<std::string>* log;
  // Points at the fixture's counter, so the log gets the frame in which the call arrives, not the
  // one in which it was scheduled.
  int* frame;
  InvokeScheduler* scheduler;
  void (*onCall)(Target&, uint32_t) = nullptr;  // what the call does besides logging
  Target* other = nullptr;

  static void Receive(void* owner, uint32_t nameId) {
    // The scheduler passes the owner back untyped, so Receive may only be scheduled with a Target
    // as its owner.
    auto& self = *static_cast<Target*>(owner);
    self.log->push_back(self.name + "." + std::to_string(nameId) + "@" + std::to_string(*self.frame));
    if (self.onCall != nullptr) self.onCall(self, nameId);
  }
};

struct InvokeTest : testing::Test {
  InvokeScheduler scheduler;
  std::vector<std::string> log;
  int frame = 0;
  double gameTime = 0.0;
  Target a{"a", &log, &frame, &scheduler};
  Target b{"b", &log, &frame, &scheduler};

  // Runs `frames` frames of `delta` seconds of game time.
  void Frames(int frames, double delta = 0.1) {
    for (int i = 0; i < frames; ++i) {
      // The frame number goes up before the run, so the first run logs as frame 1.
      ++frame;
      gameTime += delta;
      scheduler.Run(gameTime);
    }
  }
};

TEST_F(InvokeTest, ASingleCallIsMadeOnceWhenItsDelayHasPassed) {
  scheduler.Invoke(&a, kDie, &Target::Receive, 0.3);
  EXPECT_TRUE(scheduler.IsInvoking(&a, kDie));
  EXPECT_FALSE(scheduler.IsInvoking(&a, kSpawn));
  EXPECT_FALSE(scheduler.IsInvoking(&b, kDie));
  Frames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"a.2@3"}));
  EXPECT_FALSE(scheduler.IsInvoking(&a, kDie));
  EXPECT_EQ(scheduler.Count(), 0);
}

TEST_F(InvokeTest, ARepeatingCallComesAtItsRateUntilCancelled) {
  // Due at 0.2, 0.5 and 0.8 seconds, which in frames of 0.1 seconds are frames 2, 5 and 8.
  scheduler.InvokeRepeating(&a, kSpawn, &Target::Receive, 0.2, 0.3);
  Frames(9);
  EXPECT_EQ(log, (std::vector<std::string>{"a.1@2", "a.1@5", "a.1@8"}));
  scheduler.Cancel(&a, kSpawn);
  Frames(9);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_FALSE(scheduler.IsInvoking(&a, kSpawn));
}

TEST_F(InvokeTest, ARepeatingCallBehindItsRateComesAtMostOncePerRun) {
  scheduler.InvokeRepeating(&a, kSpawn, &Target::Receive, 0.0, 0.1);
  // At 0.35 the calls due at 0.0, 0.1, 0.2 and 0.3 are all owed, but only one is made. The next
  // two runs leave the clock still and each work off one more.
  Frames(1, 0.35);  // a long frame owes four calls; they follow one a frame
  Frames(2, 0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"a.1@1", "a.1@2", "a.1@3"}));
}

TEST_F(InvokeTest, DelaysCountFromTheClockTheWorldSet) {
  // With the clock at 5.0, a delay of 1.0 falls due at 6.0: the run at 5.9 makes no call, and
  // reaching 6.0 exactly is enough.
  scheduler.SetClock(5.0);
  scheduler.Invoke(&a, kDie, &Target::Receive, 1.0);
  scheduler.Run(5.9);
  EXPECT_TRUE(log.empty());
  scheduler.Run(6.0);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(InvokeTest, CancelRemovesEveryCallOfThatNameOnThatOwnerOnly) {
  scheduler.Invoke(&a, kDie, &Target::Receive, 0.1);
  scheduler.InvokeRepeating(&a, kDie, &Target::Receive, 0.1, 0.1);
  scheduler.Invoke(&a, kSpawn, &Target::Receive, 0.1);
  scheduler.Invoke(&b, kDie, &Target::Receive, 0.1);
  // Takes both the single and the repeating call 2 of a, and leaves a's call 1 and b's call 2.
  scheduler.Cancel(&a, kDie);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a.1@1", "b.2@1"}));
}

TEST_F(InvokeTest, CancelAllRemovesAllOfAnOwnersCalls) {
  scheduler.Invoke(&a, kDie, &Target::Receive, 0.1);
  scheduler.InvokeRepeating(&a, kSpawn, &Target::Receive, 0.1, 0.1);
  scheduler.Invoke(&b, kDie, &Target::Receive, 0.1);
  scheduler.CancelAll(&a);
  EXPECT_EQ(scheduler.Count(), 1);
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"b.2@1"}));
}

TEST_F(InvokeTest, ACallCancelledDuringARunIsNotMade) {
  // a's call cancels b's, which is due in the same run and comes later.
  a.other = &b;
  // The lambda captures nothing, because onCall is a plain function pointer; the scheduler and the
  // other target come from self.
  a.onCall = [](Target& self, uint32_t) { self.scheduler->CancelAll(self.other); };
  scheduler.Invoke(&a, kDie, &Target::Receive, 0.1);
  scheduler.Invoke(&b, kDie, &Target::Receive, 0.1);
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a.2@1"}));
  EXPECT_EQ(scheduler.Count(), 0);
}

TEST_F(InvokeTest, ACallMadeDuringARunWaitsForTheNextRun) {
  // A call that re-invokes itself with no delay, and one that cancels its own repetition.
  a.onCall = [](Target& self, uint32_t nameId) {
    EXPECT_FALSE(self.scheduler->IsInvoking(&self, nameId));  // a single call is not pending while it runs
    // Due at once, yet held back until the next run. Were it made in the same run, this call would
    // renew itself without end.
    self.scheduler->Invoke(&self, nameId, &Target::Receive, 0.0);
  };
  b.onCall = [](Target& self, uint32_t nameId) { self.scheduler->Cancel(&self, nameId); };
  scheduler.Invoke(&a, kSpawn, &Target::Receive, 0.0);
  // At a rate of 0.01, b would be called again in frame 2; its single log entry shows that
  // cancelling from inside its own call sticks.
  scheduler.InvokeRepeating(&b, kSpawn, &Target::Receive, 0.0, 0.01);
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a.1@1", "b.1@1", "a.1@2", "a.1@3"}));
}

TEST_F(InvokeTest, ARepeatRateOfZeroIsRefused) {
  engine::LogCapture capture;
  // A rate of zero would never move the due time forward, so the request logs one error and
  // schedules nothing.
  scheduler.InvokeRepeating(&a, kSpawn, &Target::Receive, 0.0, 0.0);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
  EXPECT_FALSE(scheduler.IsInvoking(&a, kSpawn));
}

}  // namespace
