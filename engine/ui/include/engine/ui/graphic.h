#pragma once
// What widgets that show something share: a colour, and whether the pointer hits it.
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace engine {

class Graphic : public Behaviour {
public:
  Vec4 color{1.0f};           // RGBA 0..1
  bool raycastTarget = true;  // the pointer hits it (and what lies under it does not)

  void VisitFields(FieldVisitor& v) override {
    Behaviour::VisitFields(v);
    Visit(v, "color", color);
    Visit(v, "raycastTarget", raycastTarget);
  }
};

}  // namespace engine
