#pragma once
// Game time (scaled by timeScale), real time (unscaled) and the wall clock, all injectable so
// tests and headless runs advance them deterministically.
#include <chrono>
#include <cstdint>

namespace engine {

// Clocks count whole ticks of 1/705,600,000 s, so they never drift: the frame and step lengths
// games use (1/24 to 1/240 s, 0.02 s, whole milliseconds) are whole numbers of ticks, and a
// clock read in seconds after n frames of 1/60 s is n/60 (the double nearest to it) for as long
// as a run can last (2^53 ticks: 147 days). int64 ticks last 400 years.
using Ticks = int64_t;
inline constexpr Ticks kTicksPerSecond = 705'600'000;

// The tick count nearest to `seconds`; beyond +-2^62 ticks (200 years) it saturates, NaN is 0.
Ticks TicksFromSeconds(double seconds);
inline double SecondsFromTicks(Ticks ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

// The clock times of one world; written by the loop, read through Time. The tick counts are
// the clocks; the times in seconds are read from them each frame.
struct TimeState {
  Ticks ticks = 0;            // game time since start
  Ticks unscaledTicks = 0;    // real time since start
  Ticks fixedTicks = 0;       // game time of the current or last fixed step
  double time = 0.0;          // game time since start [s]
  double unscaledTime = 0.0;  // real time since start [s]
  double fixedTime = 0.0;     // game time of the current or last fixed step [s]
  float deltaTime = 0.0f;     // game time of this frame [s] (the fixed step inside FixedUpdate)
  float unscaledDeltaTime = 0.0f;
  double fixedDeltaTime = 0.02;  // [s], rounded to whole ticks when stepped
  float timeScale = 1.0f;
  double maximumDeltaTime = 1.0 / 3.0;  // longest game time one frame may advance [s]
  int maxFixedStepsPerFrame = 8;        // a slow frame drops the steps beyond this
  long frameCount = 0;
  bool inFixedStep = false;
};

// The current world's clocks, for game code.
class Time {
public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup() { return unscaledTime(); }
  static float timeScale();
  static void SetTimeScale(float scale);
  static long frameCount();
};

// The date and time of day; energy refills follow it.
class WallClock {
public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~WallClock() = default;
  virtual TimePoint Now() const = 0;
};

class SystemWallClock : public WallClock {
public:
  TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

// A wall clock that moves only when told; headless runs advance it with each frame. It counts
// ticks from its start, so frames of 1/60 s add up to whole seconds exactly, over days too.
class ManualWallClock : public WallClock {
public:
  explicit ManualWallClock(TimePoint startTime) : start(startTime) {}
  // The start plus the ticks advanced, rounded down to the system clock's resolution.
  TimePoint Now() const override;
  void Advance(double seconds) { elapsed += TicksFromSeconds(seconds); }
  void Set(TimePoint value) {
    start = value;
    elapsed = 0;
  }

private:
  TimePoint start;
  Ticks elapsed = 0;
};

}  // namespace engine
