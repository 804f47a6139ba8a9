#pragma once
// A text label.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
public:
  std::string text;
  int fontSize = 24;  // pixels at the reference resolution

  void VisitFields(FieldVisitor& v) override {
    Graphic::VisitFields(v);
    Visit(v, "text", text);
    Visit(v, "fontSize", fontSize);
  }
};

}  // namespace engine
