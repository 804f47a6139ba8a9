#pragma once
// A value between a minimum and a maximum that the pointer sets by pressing and dragging along
// the slider. Bars that the code fills are sliders too. The fill and handle, when given, follow
// the value through their anchors.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_listener.h"

namespace engine {

// Which way a slider or scroll bar grows.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
  static constexpr std::string_view names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
  static constexpr int values[] = {0, 1, 2, 3};
};

// The screen axis of `direction` (0 x, 1 y) and whether it runs backwards.
int AxisOf(SliderDirection direction);
bool Reversed(SliderDirection direction);

class Slider : public Selectable {
public:
  SliderDirection direction = SliderDirection::LeftToRight;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;             // optional
  Ref<RectTransform> handleRect;           // optional
  std::vector<UiListener> onValueChanged;  // the event value is the new value (float)

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  float value() const { return value_; }
  // The value within the range (rounded when whole numbers); listeners hear of a change.
  void SetValue(float newValue);
  void SetValueWithoutNotify(float newValue);
  // Moves the range and keeps the value inside it (listeners hear of a change).
  void SetMinValue(float newMin);
  void SetMaxValue(float newMax);
  // Where the value lies in the range, 0..1.
  float NormalizedValue() const;
  void SetNormalizedValue(float fraction);

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

  void Awake() override;
  void VisitFields(FieldVisitor& v) override;

private:
  // The value as the range and whole numbers allow.
  float Constrain(float raw) const;
  void Set(float newValue, bool notify);
  void UpdateVisuals();

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
};

}  // namespace engine
