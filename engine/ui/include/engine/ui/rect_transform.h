#pragma once
// Where a widget sits within its parent's rectangle. The anchors are fractions of the parent's
// rectangle (min bottom left, max top right); the size delta is the size beyond the anchors'
// span; the anchored position moves the pivot from the point the anchors give it. The object of
// a canvas spans the whole screen.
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
  // canvas and its scale factor. A widget outside every canvas spans nothing.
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
