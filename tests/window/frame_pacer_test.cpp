// The pacing alone, without a window: real time in, game frames out.
#include "app/window/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using app::FramePacer;

constexpr double kFrame = 1.0 / 60.0;

TEST(FramePacerTest, RunsTheFramesRealTimeOwesUpToFourPerDraw) {
  struct Case {
    const char* what;
    std::vector<double> intervals;  // real time between draws [s]
    std::vector<int> frames;        // frames run at each
  };
  const Case cases[] = {
      {"a draw each 1/60 s runs one frame each", {kFrame, kFrame, kFrame}, {1, 1, 1}},
      {"a draw each 1/30 s runs two", {2 * kFrame, 2 * kFrame}, {2, 2}},
      {"faster draws run a frame when one is owed", {kFrame / 2, kFrame / 2, kFrame / 2, kFrame / 2}, {0, 1, 0, 1}},
      {"draws at 1/40 s carry the remainder", {1.5 * kFrame, 1.5 * kFrame, 1.5 * kFrame, 1.5 * kFrame}, {1, 2, 1, 2}},
      {"four frames at most", {4 * kFrame, 4.5 * kFrame}, {4, 4}},
      {"beyond four the game slows and drops the rest", {10 * kFrame, kFrame / 2, kFrame / 2}, {4, 0, 1}},
      {"a long stall is not caught up", {5.0, kFrame}, {4, 1}},
      {"time going back counts as none", {-1.0, kFrame}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramePacer pacer(kFrame);
    std::vector<int> frames;
    for (double interval : c.intervals) frames.push_back(pacer.FramesFor(interval));
    EXPECT_EQ(frames, c.frames);
  }
}

TEST(FramePacerTest, SixtyFramesInASecondOfUnevenDraws) {
  // A renderer taking 16, 17 or 35 ms per draw: the game keeps real-time speed.
  FramePacer pacer(kFrame);
  const double draws[] = {0.016, 0.017, 0.035, 0.016, 0.017, 0.016};
  int frames = 0;
  double real = 0.0;
  for (int i = 0; real < 1.0 - 1e-9; ++i) {
    const double interval = draws[i % 6];
    real += interval;
    frames += pacer.FramesFor(interval);
  }
  EXPECT_NEAR(frames, 60, 1);
}

TEST(FramePacerTest, TheWaitForTheNextFrameAndAResetForgetTheDebt) {
  FramePacer pacer(kFrame);
  EXPECT_DOUBLE_EQ(pacer.UntilNextFrame(), kFrame);
  EXPECT_EQ(pacer.FramesFor(kFrame * 0.75), 0);
  EXPECT_NEAR(pacer.UntilNextFrame(), kFrame * 0.25, 1e-12);
  pacer.Reset();  // back from a pause: the time away is not made up
  EXPECT_DOUBLE_EQ(pacer.UntilNextFrame(), kFrame);
  EXPECT_EQ(pacer.FramesFor(kFrame * 0.75), 0);
}

}  // namespace
