#include "engine/ui/rect_transform.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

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
  // The rect transforms from here up to the canvas, laid out again from the canvas down; an
  // object without one passes its parent's rectangle through. Deeper chains than this are not
  // interfaces anyone lays out.
  constexpr size_t kMaxDepth = 64;
  std::array<const RectTransform*, kMaxDepth> chain{};
  size_t depth = 0;
  const Canvas* canvas = nullptr;
  for (const Transform* up = &transform(); up != nullptr && depth < kMaxDepth; up = up->Parent()) {
    canvas = up->Owner().GetComponent<Canvas>();
    if (canvas != nullptr) break;
    chain[depth++] = up->Owner().GetComponent<RectTransform>();
  }
  if (canvas == nullptr) return {};
  const float scale = canvas->ScaleFactor(screenSize);
  if (!(scale > 0.0f)) return {};
  Rect rect{Vec2(0.0f), screenSize / scale};
  for (size_t i = depth; i-- > 0;) {
    if (chain[i] != nullptr) rect = chain[i]->RectIn(rect);
  }
  return {rect.min * scale, rect.max * scale};
}

}  // namespace engine
