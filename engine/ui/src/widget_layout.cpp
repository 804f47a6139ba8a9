/*
 * Lays out the widgets of the active canvases and hands each to a callback. LayOutWidgets picks
 * the root canvases, sorts them by sorting order and starts a Walker on each; the walker goes down
 * the hierarchy, passing frame, opacity and raycast blocking from parent to child. Nothing is kept
 * between calls.
 */
#include "engine/ui/widget_layout.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace engine {
namespace {

// Holds the callback by reference, so a walker must not outlive the LayOutWidgets call that made
// it.
struct Walker {
  Vec2 screenSize;
  const std::function<void(const LaidOutWidget&)>& visit;

  // The frames are laid out from the canvas down with the same steps as
  // RectTransform::ScreenRect, so the rectangles are equal.
  void Walk(const GameObject& object, const WidgetFrame& parent, float alpha, bool blocks) const {
    // Returning here drops the whole subtree, not just this object.
    if (object.IsDestroying() || !object.activeSelf()) return;
    WidgetFrame frame;
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
      if (!canvas->enabled()) return;
      const float scale = canvas->ScaleFactor(screenSize);
      if (!(scale > 0.0f)) return;
      // A canvas starts a new frame from the screen, even below another canvas; opacity and
      // blocking still carry over from above.
      frame = WidgetFrame::OfCanvas(object, screenSize, scale);
    } else {
      frame = parent.Child(object);
    }
    if (frame.Vanished()) return;
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->enabled()) {
      // alpha and blocks are this call's own copies, so a group affects its subtree but not its
      // siblings. Groups multiply: 0.5 inside 0.5 gives 0.25.
      alpha *= group->alpha;
      blocks = blocks && group->blocksRaycasts;
    }
    // Visited before its children, so the callback gets parents first and siblings in hierarchy
    // order. The size is made absolute because a mirrored frame can have negative extents.
    visit({object, frame.OnScreen(), glm::abs(frame.pixels), alpha, blocks});
    for (const Transform* child : object.transform().Children()) Walk(child->Owner(), frame, alpha, blocks);
  }
};

// The opacity the enabled canvas groups above a root canvas give it.
float AlphaAbove(const GameObject& root) {
  float alpha = 1.0f;
  // Starts at the parent, because Walk applies the root's own group; starting at the root would
  // count it twice.
  for (const Transform* up = root.transform().Parent(); up != nullptr; up = up->Parent()) {
    const CanvasGroup* group = up->Owner().GetComponent<CanvasGroup>();
    if (group != nullptr && group->enabled()) alpha *= group->alpha;
  }
  return alpha;
}

}  // namespace

bool IsNestedCanvas(const Canvas& canvas) {
  for (const Transform* up = canvas.transform().Parent(); up != nullptr; up = up->Parent()) {
    if (up->Owner().GetComponent<Canvas>() != nullptr) return true;
  }
  return false;
}

void LayOutWidgets(const World& world, Vec2 screenSize, const std::function<void(const LaidOutWidget&)>& visit) {
  std::vector<Canvas*> canvases;
  world.FindObjectsOfType(canvases);
  // A nested canvas is reached by the walk of the canvas above it, so keeping it here would visit
  // its widgets twice.
  std::erase_if(canvases, [](const Canvas* c) { return !c->isActiveAndEnabled() || IsNestedCanvas(*c); });
  // The stable sort leaves canvases of equal sorting order in the order they were found.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const Walker walker{screenSize, visit};
  for (const Canvas* canvas : canvases) {
    const GameObject& root = canvas->gameObject();
    const Transform* above = root.transform().Parent();
    const bool blocks = above == nullptr || GroupsBlockRaycasts(above->Owner());
    walker.Walk(root, {}, AlphaAbove(root), blocks);
  }
}

}  // namespace engine
