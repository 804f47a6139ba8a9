#include "engine/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/core/world_systems.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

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

// Walks `object` and what is below it in drawing order; the last widget hit is the topmost.
void Walk(const GameObject& object, bool blocks, Vec2 point, Vec2 screenSize, const GameObject*& hit) {
  if (object.IsDestroying() || !object.activeSelf()) return;
  if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->enabled()) {
    blocks = blocks && group->blocksRaycasts;
  }
  if (blocks && IsTarget(object)) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect != nullptr && rect->ScreenRect(screenSize).Contains(point)) hit = &object;
  }
  for (const Transform* child : object.transform().Children()) {
    const GameObject& below = child->Owner();
    const Canvas* nested = below.GetComponent<Canvas>();
    if (nested != nullptr && !nested->enabled()) continue;  // a hidden canvas inside another
    Walk(below, blocks, point, screenSize, hit);
  }
}

// Whether a canvas lies above `canvas` on its object's parent chain.
bool IsNested(const Canvas& canvas) {
  for (const Transform* up = canvas.transform().Parent(); up != nullptr; up = up->Parent()) {
    if (up->Owner().GetComponent<Canvas>() != nullptr) return true;
  }
  return false;
}

}  // namespace

EventSystem::EventSystem(World& w) : world(w) { WorldSystems<EventSystem>::Add(world, *this, "event system"); }

EventSystem::~EventSystem() { WorldSystems<EventSystem>::Remove(*this); }

EventSystem* EventSystem::Current() { return WorldSystems<EventSystem>::Current(); }

GameObject* EventSystem::Raycast(Vec2 screenPoint) const {
  std::vector<Canvas*> canvases;
  world.FindObjectsOfType(canvases);
  std::erase_if(canvases, [](const Canvas* c) { return !c->isActiveAndEnabled() || IsNested(*c); });
  // Drawn from the lowest sorting order up, ties in hierarchy order: the last hit is on top.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const GameObject* hit = nullptr;
  for (const Canvas* canvas : canvases) {
    const GameObject& root = canvas->gameObject();
    // Groups above the canvas count too.
    const bool blocks = root.transform().Parent() == nullptr || GroupsBlockRaycasts(root.transform().Parent()->Owner());
    Walk(root, blocks, screenPoint, screenSize, hit);
  }
  return const_cast<GameObject*>(hit);
}

Selectable* EventSystem::ControlAt(Vec2 screenPoint) const {
  GameObject* hit = Raycast(screenPoint);
  for (Transform* t = hit != nullptr ? &hit->transform() : nullptr; t != nullptr; t = t->Parent()) {
    std::vector<Selectable*> controls;
    t->Owner().GetComponents(controls);
    for (Selectable* control : controls) {
      if (control->enabled()) return control;
    }
    const Canvas* canvas = t->Owner().GetComponent<Canvas>();
    if (canvas != nullptr && !IsNested(*canvas)) break;  // nothing above the canvas takes its hits
  }
  return nullptr;
}

void EventSystem::PointerDown(Vec2 screenPoint) {
  Selectable* control = ControlAt(screenPoint);
  selected_ = control;
  pressed_ = nullptr;
  if (control != nullptr && control->IsInteractable()) {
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
  control->OnPointerUp(At(screenPoint));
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
  if (wasPressed) pressed_ = nullptr;
  control.OnPointerUp({std::nullopt, screenSize});
  return true;
}

bool EventSystem::Click(Selectable& control) {
  if (!control.IsInteractable()) return false;
  selected_ = &control;
  control.OnPointerClick({std::nullopt, screenSize});
  return true;
}

}  // namespace engine
