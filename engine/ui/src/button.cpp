/*
 * Each handler calls the button's own listeners first and then the base handler, so listeners have
 * run before the base class handles the event.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::OnPointerDown(const PointerEvent& event) {
  InvokeListeners(onPointerDown, gameObject(), "onPointerDown");
  Selectable::OnPointerDown(event);
}

void Button::OnPointerUp(const PointerEvent& event) {
  InvokeListeners(onPointerUp, gameObject(), "onPointerUp");
  Selectable::OnPointerUp(event);
}

void Button::OnPointerClick(const PointerEvent& event) {
  InvokeListeners(onClick, gameObject(), "onClick");
  Selectable::OnPointerClick(event);
}

}  // namespace engine
