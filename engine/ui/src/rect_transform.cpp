#include "engine/ui/rect_transform.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// A widget is flat: only the x and y of its object's scale count.
Vec2 ScaleOf(const GameObject& object) { return Vec2(object.transform().LocalScale()); }

// `frame` scaled by `scale` around `pivot` (a point of its rectangle).
WidgetFrame ScaledAround(WidgetFrame frame, Vec2 pivot, Vec2 scale) {
  frame.origin += frame.pixels * (pivot - pivot * scale);
  frame.pixels *= scale;
  return frame;
}

}  // namespace

WidgetFrame WidgetFrame::OfCanvas(const GameObject& object, Vec2 screenSize, float canvasScale) {
  const WidgetFrame screen{{Vec2(0.0f), screenSize / canvasScale}, Vec2(0.0f), Vec2(canvasScale)};
  return ScaledAround(screen, screen.rect.Center(), ScaleOf(object));
}

WidgetFrame WidgetFrame::Child(const GameObject& child) const {
  WidgetFrame frame = *this;
  Vec2 pivot = rect.Center();
  if (const RectTransform* layout = child.GetComponent<RectTransform>()) {
    frame.rect = layout->RectIn(rect);
    pivot = glm::mix(frame.rect.min, frame.rect.max, layout->pivot);
  }
  return ScaledAround(frame, pivot, ScaleOf(child));
}

Rect WidgetFrame::OnScreen() const {
  const Vec2 a = origin + pixels * rect.min;
  const Vec2 b = origin + pixels * rect.max;
  return {glm::min(a, b), glm::max(a, b)};
}

Rect RectTransform::RectIn(const Rect& parent) const {
  const Vec2 span = parent.Size();
  const Vec2 anchorLow = parent.min + span * anchorMin;
  const Vec2 anchorHigh = parent.min + span * anchorMax;
  const Vec2 size = anchorHigh - anchorLow + sizeDelta;
  const Vec2 pivotAt = glm::mix(anchorLow, anchorHigh, pivot) + anchoredPosition;
  const Vec2 min = pivotAt - size * pivot;
  return {min, min + size};
}

Rect RectTransform::ScreenRect(Vec2 screenSize) const {
  // The objects from here up to the canvas, laid out again from the canvas down. Deeper chains
  // than this are not interfaces anyone lays out.
  constexpr size_t kMaxDepth = 64;
  std::array<const GameObject*, kMaxDepth> chain{};
  size_t depth = 0;
  const Canvas* canvas = nullptr;
  for (const Transform* up = &transform(); up != nullptr && depth < kMaxDepth; up = up->Parent()) {
    canvas = up->Owner().GetComponent<Canvas>();
    if (canvas != nullptr) break;
    chain[depth++] = &up->Owner();
  }
  if (canvas == nullptr) return {};
  const float scale = canvas->ScaleFactor(screenSize);
  if (!(scale > 0.0f)) return {};
  WidgetFrame frame = WidgetFrame::OfCanvas(canvas->gameObject(), screenSize, scale);
  for (size_t i = depth; i-- > 0;) frame = frame.Child(*chain[i]);
  return frame.OnScreen();
}

}  // namespace engine
