/*
 * Keeps a scroll position between 0 and 1 and mirrors it in the handle's anchors. Pointer input
 * runs through OnDrag into SetValue, which clamps, snaps, stores, redraws and then tells the
 * listeners, so they find the handle already moved.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

void Scrollbar::SetValue(float newValue) {
  float v = std::clamp(newValue, 0.0f, 1.0f);
  // With 5 steps the stops are 0, 0.25, 0.5, 0.75 and 1: 0.6 * 4 = 2.4 rounds to 2 and gives 0.5.
  // A count of 1 must stay out, as it would divide by zero.
  if (numberOfSteps > 1)
    v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  InvokeListeners(onValueChanged, gameObject(), "onValueChanged", value_);
}

void Scrollbar::OnPointerDown(const PointerEvent& event) {
  OnDrag(event);
  Selectable::OnPointerDown(event);
}

void Scrollbar::OnDrag(const PointerEvent& event) {
  // The handle's centre follows the pointer; it travels the bar less its own length.
  auto fraction = FractionAlong(*this, event, AxisOf(direction), Reversed(direction));
  if (!fraction) return;
  const float handle = std::clamp(size, 0.0f, 1.0f);
  // With size 0.2 a pointer at 0.9 gives (0.9 - 0.1) / 0.8 = 1. A handle as long as the bar has no
  // travel to divide by.
  SetValue(handle < 1.0f ? (*fraction - handle * 0.5f) / (1.0f - handle) : 0.0f);
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.Get();
  if (handle == nullptr) return;
  const int axis = AxisOf(direction);
  const float share = std::clamp(size, 0.0f, 1.0f);
  const float low = value_ * (1.0f - share);
  // Size 0.2 and value 0.25 give low = 0.2, so the handle spans 0.2 to 0.4, or 0.6 to 0.8 when
  // reversed.
  handle->anchorMin[axis] = Reversed(direction) ? 1.0f - low - share : low;
  handle->anchorMax[axis] = Reversed(direction) ? 1.0f - low : low + share;
}

void Scrollbar::Awake() { UpdateVisuals(); }

}  // namespace engine
