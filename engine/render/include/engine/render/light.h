#pragma once
// A light: the sun (directional, along its object's forward) or a point light with a range.
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace engine {

enum class LightType { Directional, Point };

template <>
struct EnumNames<LightType> {
  static constexpr std::string_view names[] = {"Directional", "Point"};
  static constexpr int values[] = {0, 1};
};

class Light : public Behaviour {
public:
  LightType type = LightType::Directional;
  Vec4 color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;  // point lights [m]

  void VisitFields(FieldVisitor& v) override {
    Behaviour::VisitFields(v);
    Visit(v, "type", type);
    Visit(v, "color", color);
    Visit(v, "intensity", intensity);
    Visit(v, "range", range);
  }
};

}  // namespace engine
