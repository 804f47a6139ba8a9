#pragma once
// A screen of interface widgets; shown while enabled.
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace engine {

class Canvas : public Behaviour {
public:
  int sortingOrder = 0;  // higher draws on top

  void VisitFields(FieldVisitor& v) override { Visit(v, "sortingOrder", sortingOrder); }
};

}  // namespace engine
