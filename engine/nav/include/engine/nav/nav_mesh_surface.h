#pragma once
// Marks level geometry for navigation: the enabled, non-trigger box and mesh colliders on this
// object and its children (without a dynamic rigid body) are built into the navigation mesh
// when their scene loads. Tops are walkable, sides block.
#include "engine/core/component.h"

namespace engine {

class NavMeshSurface : public Component {
public:
  void VisitFields(FieldVisitor&) override {}
};

}  // namespace engine
