#pragma once
// What draws an object: a material over a mesh, a line or particles. Shown while enabled on an
// active object.
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/render/material.h"

namespace engine {

class Renderer : public Behaviour {
public:
  Ref<Material> material;  // shared: the asset (or game-made material) it points at

  void VisitFields(FieldVisitor& v) override {
    Behaviour::VisitFields(v);
    Visit(v, "material", material);
  }
};

}  // namespace engine
