#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

void Scrollbar::SetValue(float newValue) {
  float v = std::clamp(newValue, 0.0f, 1.0f);
  if (numberOfSteps > 1)
    v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  if (v == value_) return;
  value_ = v;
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
  SetValue(handle < 1.0f ? (*fraction - handle * 0.5f) / (1.0f - handle) : 0.0f);
}

}  // namespace engine
