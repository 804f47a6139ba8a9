#pragma once
// Where a widget sits within its parent's rectangle. The anchors are fractions of the parent's
// rectangle (min bottom left, max top right); the size delta is the size beyond the anchors'
// span; the anchored position moves the pivot from the point the anchors give it. The object of
// a canvas spans the whole screen. The local scale of a widget's object (x, y) then scales it
// around its pivot, and its children with it.
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace engine {

// An axis-aligned rectangle; screen rectangles are in pixels, origin bottom left.
struct Rect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};

  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
};

// A widget as laid out: its rectangle in its own units, unscaled, in which its children are laid
// out, and where those units lie on the screen: a point p is at origin + pixels * p. The scales
// of the objects from the canvas down are in `pixels`, so they reach every child.
struct WidgetFrame {
  Rect rect;
  Vec2 origin{0.0f};  // [px]
  Vec2 pixels{1.0f};  // screen pixels per unit of `rect`, along x and y

  // The frame of a canvas's object: the whole screen of `screenSize` pixels at `canvasScale`
  // pixels per canvas unit, scaled by the object's scale around the screen's middle.
  static WidgetFrame OfCanvas(const GameObject& object, Vec2 screenSize, float canvasScale);
  // The frame of `child`: laid out in this rectangle by its RectTransform (an object without one
  // spans it, pivot in the middle), then scaled by its object's scale around its pivot.
  WidgetFrame Child(const GameObject& child) const;
  // The rectangle on the screen; a negative scale mirrors where it lies, min stays below max.
  Rect OnScreen() const;
  // Whether a scale of 0 along either axis has shrunk it, and all below it, to nothing.
  bool Vanished() const { return pixels.x == 0.0f || pixels.y == 0.0f; }
};

class RectTransform : public Component {
public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 sizeDelta{100.0f};
  Vec2 anchoredPosition{0.0f};

  // The rectangle within `parent` (both in canvas units).
  Rect RectIn(const Rect& parent) const;
  // The rectangle on a screen of `screenSize` pixels, through the parent chain up to the nearest
  // canvas, their scales and the canvas's scale factor. A widget outside every canvas spans
  // nothing.
  Rect ScreenRect(Vec2 screenSize) const;

  void VisitFields(FieldVisitor& v) override {
    Visit(v, "anchorMin", anchorMin);
    Visit(v, "anchorMax", anchorMax);
    Visit(v, "pivot", pivot);
    Visit(v, "sizeDelta", sizeDelta);
    Visit(v, "anchoredPosition", anchoredPosition);
  }
};

}  // namespace engine
