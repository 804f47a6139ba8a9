#pragma once
// A texture shown through a rectangle of its coordinates; a strip scrolls by moving the rectangle.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
  std::string texture;                  // texture name
  Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in texture coordinates 0..1

  void VisitFields(FieldVisitor& v) override {
    Graphic::VisitFields(v);
    Visit(v, "texture", texture);
    Visit(v, "uvRect", uvRect);
  }
};

}  // namespace engine
