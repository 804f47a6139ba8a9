#pragma once
// A text label.
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace engine {

class Text : public Behaviour {
public:
  std::string text;
  Vec4 color{1.0f};   // RGBA 0..1
  int fontSize = 24;  // pixels at the reference resolution

  void VisitFields(FieldVisitor& v) override {
    Visit(v, "text", text);
    Visit(v, "color", color);
    Visit(v, "fontSize", fontSize);
  }
};

}  // namespace engine
