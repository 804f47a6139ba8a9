#pragma once
// The window's pacing: every game frame advances game time by exactly 1/60 s, and the window runs
// as many game frames as real time owes it, drawing after them. When drawing is slower than 60 a
// second, several frames run between two draws; more than kMaxFramesPerDraw are never run, the
// rest of the debt is dropped and the game slows, rather than spiral into ever longer catch-ups.
// Game time, per-frame counters and a recorded session stay exactly as in a headless run.

namespace app {

class FramePacer {
public:
  static constexpr int kMaxFramesPerDraw = 4;

  // `frameTime` is the real time one game frame stands for [s].
  explicit FramePacer(double frameSeconds) : frameTime(frameSeconds) {}

  // Real time passed since the last call [s] (negative counts as none); returns the number of
  // game frames to run now, 0 to kMaxFramesPerDraw.
  int FramesFor(double realSeconds);
  // Real time left until the next frame is owed [s].
  double UntilNextFrame() const { return owed >= frameTime ? 0.0 : frameTime - owed; }
  // Forgets what is owed (after a pause: the time away is not made up).
  void Reset() { owed = 0.0; }

private:
  double frameTime;
  double owed = 0.0;  // real time not yet run as frames [s]
};

}  // namespace app
