#pragma once
// A text label: lines break at '\n' and wrap at spaces to the widget's width, and the block of
// lines sits in the widget's rectangle as its alignment says.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::string_view names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                               "MiddleLeft", "MiddleCenter", "MiddleRight",
                                               "LowerLeft",  "LowerCenter",  "LowerRight"};
  static constexpr int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
};

class Text : public Graphic {
public:
  std::string text;
  int fontSize = 24;  // pixels at the reference resolution
  TextAnchor alignment = TextAnchor::MiddleCenter;

  void VisitFields(FieldVisitor& v) override {
    Graphic::VisitFields(v);
    Visit(v, "text", text);
    Visit(v, "fontSize", fontSize);
    Visit(v, "alignment", alignment);
  }
};

}  // namespace engine
