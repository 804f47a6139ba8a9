#pragma once
// An image of a sprite; bars and rings show progress through the fill amount.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// How a filled image grows: along an axis, or swept round a corner, an edge or its centre.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

template <>
struct EnumNames<FillMethod> {
  static constexpr std::string_view names[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
  static constexpr int values[] = {0, 1, 2, 3, 4};
};

class Image : public Graphic {
public:
  std::string sprite;       // sprite name; empty shows the plain colour
  float fillAmount = 1.0f;  // 0..1 of the image shown
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where the fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial the
  // corner, edge or quarter (0 bottom, 1 right, 2 top, 3 left, corners counted from bottom left).
  int fillOrigin = 0;
  bool fillClockwise = true;  // radial fills

  void VisitFields(FieldVisitor& v) override {
    Graphic::VisitFields(v);
    Visit(v, "sprite", sprite);
    Visit(v, "fillAmount", fillAmount);
    Visit(v, "fillMethod", fillMethod);
    Visit(v, "fillOrigin", fillOrigin);
    Visit(v, "fillClockwise", fillClockwise);
  }
};

}  // namespace engine
