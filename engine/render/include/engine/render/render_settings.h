#pragma once
// The lighting of a scene that belongs to no object: the ambient colours of sky, horizon and
// ground, and the sky material. A scene authors them on one object; game code reads and sets
// them through the static accessors, which use the first one in the loaded scenes.
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/render/material.h"

namespace engine {

class RenderSettings : public Component {
public:
  Vec4 ambientSkyColor{0.21f, 0.23f, 0.26f, 1.0f};
  Vec4 ambientEquatorColor{0.11f, 0.13f, 0.13f, 1.0f};
  Vec4 ambientGroundColor{0.05f, 0.04f, 0.03f, 1.0f};
  Ref<Material> skybox;

  // The current world's settings, or nullptr when no loaded scene has them.
  static RenderSettings* Current();

  void VisitFields(FieldVisitor& v) override {
    Visit(v, "ambientSkyColor", ambientSkyColor);
    Visit(v, "ambientEquatorColor", ambientEquatorColor);
    Visit(v, "ambientGroundColor", ambientGroundColor);
    Visit(v, "skybox", skybox);
  }
};

}  // namespace engine
