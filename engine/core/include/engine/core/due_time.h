#pragma once
// When something due at a clock time (a wait, a delayed call, a scripted step) falls due.

namespace engine {

// The clocks read exact times, but a due time is a sum of doubles (a start plus a wait, or a
// scripted time) that may land a rounding step past the clock's reading of the same instant;
// without this much slack such a wait would slip a frame [s].
inline constexpr double kDueTolerance = 1e-6;

// Whether clock time `now` has reached `dueTime` [s].
inline bool IsDueAt(double now, double dueTime) { return now + kDueTolerance >= dueTime; }

}  // namespace engine
