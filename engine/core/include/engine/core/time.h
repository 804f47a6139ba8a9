#pragma once
// Game time (scaled by timeScale), real time (unscaled) and the wall clock, all injectable so
// tests and headless runs advance them deterministically.
#include <chrono>

namespace engine {

// The clock times of one world; written by the loop, read through Time.
struct TimeState {
  double time = 0.0;          // game time since start [s]
  double unscaledTime = 0.0;  // real time since start [s]
  double fixedTime = 0.0;     // game time of the current or last fixed step [s]
  float deltaTime = 0.0f;     // game time of this frame [s] (the fixed step inside FixedUpdate)
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  // longest game time one frame may advance [s]
  int maxFixedStepsPerFrame = 8;         // a slow frame drops the steps beyond this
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

// A wall clock that moves only when told; headless runs advance it with each frame.
class ManualWallClock : public WallClock {
public:
  explicit ManualWallClock(TimePoint start) : now(start) {}
  TimePoint Now() const override { return now; }
  void Advance(double seconds) {
    now += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
  }
  void Set(TimePoint value) { now = value; }

private:
  TimePoint now;
};

}  // namespace engine
