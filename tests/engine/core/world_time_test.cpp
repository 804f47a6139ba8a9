// The clocks keep time exactly: frames of 1/60 s add up to n/60 s of game, real and fixed-step
// time, whatever the number of frames, and a manual wall clock stays on the second over days.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "tests/support/world_fixture.h"

namespace core_test {
namespace {

constexpr double kSixtieth = 1.0 / 60.0;

class WorldTimeTest : public testing_support::WorldFixture {};

TEST_F(WorldTimeTest, AfterNFramesOfASixtiethEveryClockReadsNSixtieths) {
  // Summed in floats, 1/60 s frames ran 52 ns a second ahead (600 frames: 10.0000005 s).
  long done = 0;
  for (long frames : {1L, 59L, 60L, 600L, 3'600L, 216'000L}) {
    SCOPED_TRACE(frames);
    Step(static_cast<int>(frames - done), kSixtieth);
    done = frames;
    const double expected = static_cast<double>(frames) / 60.0;
    EXPECT_EQ(world.time.time, expected);
    EXPECT_EQ(world.time.unscaledTime, expected);
    EXPECT_EQ(world.time.frameCount, frames);
    // Fixed steps of 0.02 s: as many as fit, the last at a multiple of 0.02 s.
    const long steps = frames * 50 / 60;
    EXPECT_EQ(world.time.fixedTime, static_cast<double>(steps) / 50.0);
  }
}

TEST_F(WorldTimeTest, TheTimeScaleAndTheCapStayExact) {
  world.time.timeScale = 0.5f;
  Step(120, kSixtieth);
  EXPECT_EQ(world.time.time, 1.0);
  EXPECT_EQ(world.time.unscaledTime, 2.0);
  EXPECT_FLOAT_EQ(world.time.deltaTime, 1.0f / 120.0f);

  world.time.timeScale = 1.0f;
  Step(1, 2.0);  // a slow frame advances game time by the cap only
  EXPECT_EQ(world.time.time, 4.0 / 3.0);
  EXPECT_EQ(world.time.unscaledTime, 4.0);

  world.time.timeScale = 0.0f;
  Step(60, kSixtieth);
  EXPECT_EQ(world.time.time, 4.0 / 3.0);
  EXPECT_EQ(world.time.unscaledTime, 5.0);
}

TEST(ManualWallClockTest, FramesOfASixtiethAddUpToWholeSecondsOverDays) {
  const auto start = std::chrono::system_clock::from_time_t(1'735'689'600);
  engine::ManualWallClock clock(start);
  // Cut to whole nanoseconds, each frame lost 2/3 ns: 40 ns a second, a second every 289 days.
  for (int frame = 0; frame < 600; ++frame) clock.Advance(kSixtieth);
  EXPECT_EQ(clock.Now() - start, std::chrono::seconds(10));
  for (long frame = 0; frame < 86'400L * 60; ++frame) clock.Advance(kSixtieth);
  EXPECT_EQ(clock.Now() - start, std::chrono::seconds(86'400 + 10));

  clock.Advance(3600.0);
  clock.Advance(-0.5);
  EXPECT_EQ(clock.Now() - start, std::chrono::seconds(86'400 + 3610) - std::chrono::milliseconds(500));
  clock.Set(start);
  clock.Advance(-kSixtieth);  // before the start it rounds down too
  EXPECT_EQ(clock.Now() - start, -std::chrono::nanoseconds(16'666'667));
}

TEST(TicksTest, SecondsConvertToTheNearestTickAndSaturate) {
  EXPECT_EQ(engine::TicksFromSeconds(kSixtieth), engine::kTicksPerSecond / 60);
  EXPECT_EQ(engine::TicksFromSeconds(0.02f), engine::kTicksPerSecond / 50);  // a float step too
  EXPECT_EQ(engine::TicksFromSeconds(-1.0), -engine::kTicksPerSecond);
  EXPECT_EQ(engine::TicksFromSeconds(1e300), engine::Ticks{1} << 62);
  EXPECT_EQ(engine::TicksFromSeconds(-1e300), -(engine::Ticks{1} << 62));
  EXPECT_EQ(engine::TicksFromSeconds(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace core_test
