/*
 * Supplies the pointer behaviour that widgets share. The handlers pass each event on to the
 * widget's game object as a message of the same name, and FractionAlong turns a pointer position
 * into a share of a widget's on-screen length.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

void Selectable::OnPointerDown(const PointerEvent&) { gameObject().SendMessage("OnPointerDown"); }
void Selectable::OnPointerUp(const PointerEvent&) { gameObject().SendMessage("OnPointerUp"); }
void Selectable::OnPointerClick(const PointerEvent&) { gameObject().SendMessage("OnPointerClick"); }

std::optional<float> FractionAlong(const Component& widget, const PointerEvent& event, int axis, bool reversed) {
  const RectTransform* rect = widget.gameObject().GetComponent<RectTransform>();
  if (!event.position || rect == nullptr) return std::nullopt;
  const Rect screen = rect->ScreenRect(event.screenSize);
  const float length = screen.Size()[axis];
  // The negated test also refuses a NaN length, which a plain "<= 0" would let through.
  if (!(length > 0.0f)) return std::nullopt;
  // On a widget from 100 to 300 pixels, a pointer at 150 gives 0.25, or 0.75 reversed; beyond the
  // ends it stays at 0 or 1.
  const float fraction = std::clamp(((*event.position)[axis] - screen.min[axis]) / length, 0.0f, 1.0f);
  return reversed ? 1.0f - fraction : fraction;
}

}  // namespace engine
