/*
 * Converts seconds to clamped ticks, turns a manual clock's tick count into a time point, and
 * answers time queries from the current world's TimeState. Queries need a world to exist, since
 * they go through World::Current.
 */
#include "engine/core/time.h"

#include <cmath>

#include "engine/core/world.h"

namespace engine {

Ticks TicksFromSeconds(double seconds) {
  constexpr double kLimit = 4611686018427387904.0;  // 2^62 ticks
  const double ticks = seconds * static_cast<double>(kTicksPerSecond);
  // NaN fails both limit comparisons below and would reach llround, so it is caught first.
  if (std::isnan(ticks)) return 0;
  if (ticks >= kLimit) return static_cast<Ticks>(kLimit);
  if (ticks <= -kLimit) return -static_cast<Ticks>(kLimit);
  return std::llround(ticks);
}

ManualWallClock::TimePoint ManualWallClock::Now() const {
  // Whole seconds and the rest apart, so the conversion to the clock's units cannot overflow.
  Ticks seconds = elapsed / kTicksPerSecond;
  Ticks rest = elapsed % kTicksPerSecond;
  // Division truncates toward zero, so -1 tick gives 0 seconds and rest -1; this makes it -1
  // second and kTicksPerSecond - 1.
  if (rest < 0) {
    rest += kTicksPerSecond;
    --seconds;
  }
  const std::chrono::nanoseconds fraction{rest * 1'000'000'000 / kTicksPerSecond};
  return start + std::chrono::seconds(seconds) + std::chrono::duration_cast<TimePoint::duration>(fraction);
}

float Time::deltaTime() {
  // FixedUpdate code reads the fixed step here, so the same call suits both loops.
  const TimeState& t = World::Current().time;
  return t.inFixedStep ? static_cast<float>(t.fixedDeltaTime) : t.deltaTime;
}
float Time::unscaledDeltaTime() { return World::Current().time.unscaledDeltaTime; }
float Time::fixedDeltaTime() { return static_cast<float>(World::Current().time.fixedDeltaTime); }
double Time::time() {
  const TimeState& t = World::Current().time;
  return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::unscaledTime() { return World::Current().time.unscaledTime; }
float Time::timeScale() { return World::Current().time.timeScale; }
void Time::SetTimeScale(float scale) { World::Current().time.timeScale = scale < 0.0f ? 0.0f : scale; }
long Time::frameCount() { return World::Current().time.frameCount; }

}  // namespace engine
