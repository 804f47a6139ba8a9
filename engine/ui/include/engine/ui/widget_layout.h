#pragma once
// The interface as it lies on a screen: every active widget of the enabled canvases, in drawing
// order, with its screen rectangle. The renderer draws what this walk gives and the event system
// hit-tests the same walk, so a widget is hit exactly where it is drawn.
//
// Drawing order: the root canvases from the lowest sorting order up (ties in hierarchy order),
// within a canvas each object before its children, children in order. A disabled canvas inside
// another hides what is below it; an enabled one lays its widgets out on the whole screen again
// at its own scale factor, out of reach of the scales above it. Each object's scale (x, y) scales
// its widget around its pivot, and everything below it; a canvas's object scales around the
// middle of the screen. A scale of 0 hides the object and all below it: nothing is drawn or hit
// there.
#include <functional>

#include "engine/base/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class GameObject;
class World;

struct LaidOutWidget {
  const GameObject& object;
  Rect screenRect;      // [px], origin bottom left; the same as its RectTransform::ScreenRect
  Vec2 scale;           // screen pixels per canvas unit along x and y: its canvas's scale factor
                        // times the sizes of the scales from the canvas down
  float alpha;          // the product of the enabled canvas groups' alphas on it and above
  bool blocksRaycasts;  // no enabled canvas group on it or above lets the pointer through
};

// Calls `visit` for each active object below the enabled root canvases of `world` (the canvas
// objects included) on a screen of `screenSize` pixels. A canvas whose scale factor is not
// positive shows nothing.
void LayOutWidgets(const World& world, Vec2 screenSize, const std::function<void(const LaidOutWidget&)>& visit);

// Whether a canvas lies above `canvas` on its object's parent chain: its widgets are drawn and hit
// within that canvas's order.
bool IsNestedCanvas(const Canvas& canvas);

}  // namespace engine
