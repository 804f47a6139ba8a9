#pragma once
// An image; bars and rings show progress through the fill amount.
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace engine {

class Image : public Behaviour {
public:
  Vec4 color{1.0f};         // RGBA 0..1
  float fillAmount = 1.0f;  // 0..1 of the image shown

  void VisitFields(FieldVisitor& v) override {
    Visit(v, "color", color);
    Visit(v, "fillAmount", fillAmount);
  }
};

}  // namespace engine
