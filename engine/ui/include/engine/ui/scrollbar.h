#pragma once
// A bar with a handle whose position is a value 0..1; the pointer sets it by pressing and
// dragging along the bar. Volume controls use it as a plain 0..1 control. The handle, when
// given, covers its share of the bar at the value through its anchors.
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_listener.h"

namespace engine {

class Scrollbar : public Selectable {
public:
  SliderDirection direction = SliderDirection::LeftToRight;
  float size = 0.2f;                       // the handle's share of the bar, 0..1
  int numberOfSteps = 0;                   // 0 or 1: any value; more: that many evenly spaced values
  Ref<RectTransform> handleRect;           // optional
  std::vector<UiListener> onValueChanged;  // the event value is the new value (float)

  float value() const { return value_; }
  // The value within 0..1, on a step when there are steps; listeners hear of a change.
  void SetValue(float newValue);

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

  void Awake() override;

  void VisitFields(FieldVisitor& v) override {
    Selectable::VisitFields(v);
    Visit(v, "direction", direction);
    Visit(v, "value", value_);
    Visit(v, "size", size);
    Visit(v, "numberOfSteps", numberOfSteps);
    Visit(v, "handleRect", handleRect);
    Visit(v, "onValueChanged", onValueChanged);
  }

private:
  void UpdateVisuals();

  float value_ = 0.0f;
};

}  // namespace engine
