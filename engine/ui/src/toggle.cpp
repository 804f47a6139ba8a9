/*
 * Holds an on/off state that a click flips. Set stores it, shows or hides the mark, and notifies
 * last, only on a real change.
 */
#include "engine/ui/toggle.h"

#include "engine/core/game_object.h"

namespace engine {

void Toggle::Set(bool on, bool notify) {
  const bool changed = on != isOn_;
  isOn_ = on;
  if (Graphic* mark = graphic.Get()) mark->enabled(isOn_);
  if (changed && notify) InvokeListeners(onValueChanged, gameObject(), "onValueChanged", isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(const PointerEvent& event) {
  SetIsOn(!isOn_);
  Selectable::OnPointerClick(event);
}

// Matches the mark to the starting state without calling listeners.
void Toggle::Awake() { Set(isOn_, false); }

}  // namespace engine
