/*
 * Finds the widget under the pointer and turns pointer input into control events. Raycast picks
 * the topmost target, ControlAt climbs from it to a control, and PointerDown stores that control
 * in pressed_ if it takes the press. Moves and the release then go to the stored control, wherever
 * the pointer is. Scripts enter through Press, Release and Click, which share this state but carry
 * no screen point.
 */
#include "engine/ui/event_system.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/core/world_systems.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widget_layout.h"

namespace engine {
namespace {

// Whether the pointer can hit `object` itself: an enabled graphic that takes hits, or a control.
bool IsTarget(const GameObject& object) {
  for (const auto& c : object.Components()) {
    if (c->IsDestroying()) continue;
    if (const auto* graphic = dynamic_cast<const Graphic*>(c.get())) {
      if (graphic->enabled() && graphic->raycastTarget) return true;
    } else if (const auto* control = dynamic_cast<const Selectable*>(c.get())) {
      if (control->enabled()) return true;
    }
  }
  return false;
}

}  // namespace

EventSystem::EventSystem(World& w) : world(w) { WorldSystems<EventSystem>::Add(world, *this, "event system"); }

EventSystem::~EventSystem() { WorldSystems<EventSystem>::Remove(*this); }

EventSystem* EventSystem::Current() { return WorldSystems<EventSystem>::Current(); }

GameObject* EventSystem::Raycast(Vec2 screenPoint) const {
  // Drawn in the walk's order: the last widget hit is on top.
  const GameObject* hit = nullptr;
  LayOutWidgets(world, screenSize, [&](const LaidOutWidget& widget) {
    if (widget.blocksRaycasts && widget.screenRect.Contains(screenPoint) && IsTarget(widget.object)) {
      hit = &widget.object;
    }
  });
  return const_cast<GameObject*>(hit);
}

Selectable* EventSystem::ControlAt(Vec2 screenPoint) const {
  GameObject* hit = Raycast(screenPoint);
  for (Transform* t = hit != nullptr ? &hit->transform() : nullptr; t != nullptr; t = t->Parent()) {
    std::vector<Selectable*> controls;
    t->Owner().GetComponents(controls);
    for (Selectable* control : controls) {
      // An enabled control that is not interactable is still returned, so the climb never passes
      // it to reach a control on a parent.
      if (control->enabled()) return control;
    }
    const Canvas* canvas = t->Owner().GetComponent<Canvas>();
    if (canvas != nullptr && !IsNestedCanvas(*canvas)) break;  // nothing above the canvas takes its hits
  }
  return nullptr;
}

void EventSystem::PointerDown(Vec2 screenPoint) {
  Selectable* control = ControlAt(screenPoint);
  // A press on no control clears the selection, while one on a control that is not interactable
  // still selects it.
  selected_ = control;
  pressed_ = nullptr;
  if (control != nullptr && control->IsInteractable()) {
    // Set before the handler runs, so code called from it already sees the control as pressed.
    pressed_ = control;
    control->OnPointerDown(At(screenPoint));
  }
}

void EventSystem::PointerMove(Vec2 screenPoint) {
  if (Selectable* control = pressed_.Get(); control != nullptr && control->IsInteractable()) {
    control->OnDrag(At(screenPoint));
  }
}

void EventSystem::PointerUp(Vec2 screenPoint) {
  Selectable* control = pressed_.Get();
  pressed_ = nullptr;
  if (control == nullptr) return;
  // Sent even if the control stopped being interactable since the press.
  control->OnPointerUp(At(screenPoint));
  // Tested after the release handler, so a control that its own release listeners disable gets no
  // click.
  if (control->IsInteractable() && ControlAt(screenPoint) == control) control->OnPointerClick(At(screenPoint));
}

bool EventSystem::Press(Selectable& control) {
  if (!control.IsInteractable()) return false;
  pressed_ = &control;
  selected_ = &control;
  control.OnPointerDown({std::nullopt, screenSize});
  return true;
}

bool EventSystem::Release(Selectable& control) {
  const bool wasPressed = pressed_ == &control;
  if (!wasPressed && !control.IsInteractable()) return false;
  // Releasing some other control leaves the current press in place.
  if (wasPressed) pressed_ = nullptr;
  control.OnPointerUp({std::nullopt, screenSize});
  return true;
}

bool EventSystem::Click(Selectable& control) {
  if (!control.IsInteractable()) return false;
  selected_ = &control;
  // Sends the click alone, with no press or release, and leaves pressed_ as it was.
  control.OnPointerClick({std::nullopt, screenSize});
  return true;
}

}  // namespace engine
