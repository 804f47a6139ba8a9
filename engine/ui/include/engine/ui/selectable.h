#pragma once
// A control the pointer works: buttons, sliders, scroll bars and toggles. The event system (and
// scripts) deliver pointer events to it only while it is interactable, except the release that
// ends a press it took. Each event is also sent as a message ("OnPointerDown", "OnPointerUp",
// "OnPointerClick") to the components of its object, so a component beside the control (a click
// sound) can handle it.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace engine {

// A pointer event at a widget: where the pointer is, if it is anywhere (scripts press controls
// by name, with no point).
struct PointerEvent {
  std::optional<Vec2> position;  // screen point [px], origin bottom left
  Vec2 screenSize{0.0f};         // [px]
};

class Selectable : public Behaviour {
public:
  bool interactable = true;

  // Its own flag, active and enabled, and no canvas group above turns controls off.
  bool IsInteractable() const;

  virtual void OnPointerDown(const PointerEvent& event);
  virtual void OnPointerUp(const PointerEvent& event);
  virtual void OnPointerClick(const PointerEvent& event);
  // The pointer moved while this control is pressed.
  virtual void OnDrag(const PointerEvent& /*event*/) {}

  void VisitFields(FieldVisitor& v) override {
    Behaviour::VisitFields(v);
    Visit(v, "interactable", interactable);
  }
};

// The fraction 0..1 of the way along `axis` (0 x, 1 y) at which `point` lies in the screen
// rectangle of `widget`'s rect transform, reversed when `reversed`; nullopt without a rectangle.
std::optional<float> FractionAlong(const Component& widget, const PointerEvent& event, int axis, bool reversed);

}  // namespace engine
