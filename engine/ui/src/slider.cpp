/*
 * Keeps a value within a range and shows it through the anchors of a fill and a handle. Value
 * changes, whether from code, a drag or a moved bound, go through Set, which constrains, stores,
 * redraws and then notifies. Drags arrive as a fraction of the bar and are mapped onto the range
 * first.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

int AxisOf(SliderDirection direction) {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Reversed(SliderDirection direction) {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::Constrain(float raw) const {
  // The bounds may be given in either order, while std::clamp is undefined when its low exceeds
  // its high.
  const float low = std::min(minValue_, maxValue_);
  const float high = std::max(minValue_, maxValue_);
  float v = std::clamp(raw, low, high);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float newValue, bool notify) {
  const float constrained = Constrain(newValue);
  const bool changed = constrained != value_;
  value_ = constrained;
  // Redrawn even when the value is unchanged, because a new bound moves the handle: value 8 sits
  // at 0.8 with a range of 0 to 10 and at 0.4 once the maximum is 20.
  UpdateVisuals();
  if (changed && notify) InvokeListeners(onValueChanged, gameObject(), "onValueChanged", value_);
}

void Slider::SetValue(float newValue) { Set(newValue, true); }
void Slider::SetValueWithoutNotify(float newValue) { Set(newValue, false); }

void Slider::SetMinValue(float newMin) {
  if (wholeNumbers) newMin = std::round(newMin);
  minValue_ = newMin;
  // Brings the value into the new range; if that changes it, the listeners are told.
  Set(value_, true);
}

void Slider::SetMaxValue(float newMax) {
  if (wholeNumbers) newMax = std::round(newMax);
  maxValue_ = newMax;
  Set(value_, true);
}

float Slider::NormalizedValue() const {
  // An empty range would divide zero by zero below.
  if (minValue_ == maxValue_) return 0.0f;
  // Holds for a descending range too: from 10 to 0, value 7 gives -3 / -10 = 0.3.
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) { SetValue(std::lerp(minValue_, maxValue_, fraction)); }

void Slider::OnPointerDown(const PointerEvent& event) {
  OnDrag(event);
  Selectable::OnPointerDown(event);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (auto fraction = FractionAlong(*this, event, AxisOf(direction), Reversed(direction))) {
    SetNormalizedValue(*fraction);
  }
}

void Slider::UpdateVisuals() {
  const int axis = AxisOf(direction);
  const float n = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    // The fill grows from the end where the value is lowest: at n = 0.3 it covers 0 to 0.3, or 0.7
    // to 1 when reversed.
    fill->anchorMin[axis] = Reversed(direction) ? 1.0f - n : 0.0f;
    fill->anchorMax[axis] = Reversed(direction) ? 1.0f : n;
  }
  if (RectTransform* handle = handleRect.Get()) {
    const float at = Reversed(direction) ? 1.0f - n : n;
    handle->anchorMin[axis] = at;
    handle->anchorMax[axis] = at;
  }
}

// Constrains and draws the value the slider starts with, without calling listeners.
void Slider::Awake() { Set(value_, false); }

void Slider::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  Visit(v, "direction", direction);
  Visit(v, "minValue", minValue_);
  Visit(v, "maxValue", maxValue_);
  Visit(v, "wholeNumbers", wholeNumbers);
  Visit(v, "value", value_);
  Visit(v, "fillRect", fillRect);
  Visit(v, "handleRect", handleRect);
  Visit(v, "onValueChanged", onValueChanged);
}

}  // namespace engine
