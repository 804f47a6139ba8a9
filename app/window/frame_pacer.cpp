#include "app/window/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace app {

int FramePacer::FramesFor(double realSeconds) {
  if (realSeconds > 0.0) owed += realSeconds;
  // A frame owed to within a microsecond is owed: timer readings come in steps.
  constexpr double kSlack = 1e-6;
  const double due = std::floor((owed + kSlack) / frameTime);
  if (due > kMaxFramesPerDraw) {
    owed = 0.0;  // the game slows: the surplus is dropped, not caught up later
    return kMaxFramesPerDraw;
  }
  const int frames = static_cast<int>(due);
  owed = std::max(0.0, owed - frames * frameTime);
  return frames;
}

}  // namespace app
