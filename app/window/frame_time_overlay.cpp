/*
 * Keeps the latest frame times in a ring and paints them as bars by clearing scissored rectangles.
 * Add overwrites the oldest entry and moves the index on, so Draw starts reading at that index and
 * the newest bar lands at the right.
 */
#include "app/window/frame_time_overlay.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace app {
namespace {

constexpr int kBarWidth = 3;          // [px]
constexpr float kPixelsPerMs = 4.0f;  // bar height
constexpr int kPanelHeight = 140;     // 35 ms
constexpr float kFrameMs = 1000.0f / 60.0f;
constexpr int kMargin = 8;

void Fill(int x, int y, int width, int height, float r, float g, float b) {
  glScissor(x, y, width, height);
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

void FrameTimeOverlay::Add(double milliseconds) {
  times[next] = static_cast<float>(milliseconds);
  next = (next + 1) % kFrames;
}

void FrameTimeOverlay::Draw(glm::ivec2 drawableSize) const {
  const int width = static_cast<int>(kFrames) * kBarWidth;
  // 120 bars of 3 pixels make 360, so nothing is drawn below 376 x 156 pixels.
  if (drawableSize.x < width + 2 * kMargin || drawableSize.y < kPanelHeight + 2 * kMargin) return;
  glEnable(GL_SCISSOR_TEST);
  Fill(kMargin, kMargin, width, kPanelHeight, 0.05f, 0.05f, 0.08f);
  for (size_t i = 0; i < kFrames; ++i) {
    const float ms = times[(next + i) % kFrames];  // oldest first
    // 20 ms gives 80 pixels; 50 ms would give 200 and is cut to 140. An entry not yet filled is 0
    // and still shows one pixel.
    const int height = std::clamp(static_cast<int>(ms * kPixelsPerMs), 1, kPanelHeight);
    const bool slow = ms > kFrameMs;
    const bool slower = ms > 2 * kFrameMs;
    Fill(kMargin + static_cast<int>(i) * kBarWidth, kMargin, kBarWidth - 1, height, slow ? 0.95f : 0.2f,
         slower ? 0.2f : 0.85f, 0.2f);
  }
  Fill(kMargin, kMargin + static_cast<int>(kFrameMs * kPixelsPerMs), width, 1, 1.0f, 1.0f, 1.0f);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace app
