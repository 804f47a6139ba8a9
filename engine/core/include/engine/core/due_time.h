#pragma once
// When something due at a clock time (a wait, a delayed call, a scripted step) falls due.

namespace engine {

// Frame times summed in doubles drift a little below exact multiples (fifty 0.02 s frames make
// 0.99999...), so a wait of 1 s would slip a frame without this much slack [s].
inline constexpr double kDueTolerance = 1e-6;

// Whether clock time `now` has reached `dueTime` [s].
inline bool IsDueAt(double now, double dueTime) { return now + kDueTolerance >= dueTime; }

}  // namespace engine
