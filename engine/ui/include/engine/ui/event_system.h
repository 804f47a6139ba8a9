#pragma once
// Routes the pointer to the interface. A point is hit-tested against the rect transforms of the
// active, enabled widgets of the enabled canvases: the canvas of the highest sorting order, then
// the widget drawn last (hierarchy order), is the topmost, and only the topmost is hit. Canvas
// groups that do not block raycasts let the pointer through. The hit goes to the first control
// on the widget or above it; a control that is not interactable takes nothing, and what lies
// under it is not reached either.
//
// The pointer comes in through PointerDown, PointerMove and PointerUp from whoever reads it (the
// window, scripts, tests). A press goes to the control hit; a release goes to the control
// pressed, and clicks it if the pointer is still over it. While pressed, a control follows moves
// (a slider's drag). The last control pressed or clicked is the selected one.
#include "engine/base/math.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace engine {

class World;
class GameObject;

class EventSystem {
public:
  // Serves `world` (which must outlive it) from now until it is destroyed.
  explicit EventSystem(World& world);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The event system of the current world, or nullptr.
  static EventSystem* Current();

  void SetScreenSize(Vec2 size) { screenSize = size; }
  Vec2 ScreenSize() const { return screenSize; }

  void PointerDown(Vec2 screenPoint);
  void PointerMove(Vec2 screenPoint);
  void PointerUp(Vec2 screenPoint);

  // The topmost widget at `screenPoint`, or nullptr.
  GameObject* Raycast(Vec2 screenPoint) const;
  // The control that takes a press at `screenPoint`: the first control on the topmost widget hit
  // or above it, interactable or not; nullptr if there is none.
  Selectable* ControlAt(Vec2 screenPoint) const;

  // A control pressed, released or clicked by name (scripts): each is ignored, returning false,
  // when the control is not interactable, except the release of the control pressed.
  bool Press(Selectable& control);
  bool Release(Selectable& control);
  bool Click(Selectable& control);

  Selectable* pressed() const { return pressed_.Get(); }
  Selectable* selected() const { return selected_.Get(); }

private:
  PointerEvent At(Vec2 screenPoint) const { return {screenPoint, screenSize}; }

  World& world;
  Vec2 screenSize{1920.0f, 1080.0f};
  Ref<Selectable> pressed_;
  Ref<Selectable> selected_;
};

}  // namespace engine
