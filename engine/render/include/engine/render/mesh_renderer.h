#pragma once
// A mesh drawn with a material: one of the built-in primitive shapes, each one metre across
// (the plane ten), scaled by the object.
#include "engine/render/renderer.h"

namespace engine {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Cone, Plane };

template <>
struct EnumNames<PrimitiveMesh> {
  static constexpr std::string_view names[] = {"Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane"};
  static constexpr int values[] = {0, 1, 2, 3, 4, 5};
};

class MeshRenderer : public Renderer {
public:
  PrimitiveMesh mesh = PrimitiveMesh::Box;

  void VisitFields(FieldVisitor& v) override {
    Renderer::VisitFields(v);
    Visit(v, "mesh", mesh);
  }
};

}  // namespace engine
