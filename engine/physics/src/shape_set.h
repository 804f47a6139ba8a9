#pragma once
// The Bullet shapes of one body and the mesh data they point into; built once at creation.
#include <memory>
#include <span>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/body_def.h"

namespace engine::bullet {

class ShapeSet {
public:
  // What is wrong with the shape, or nullptr when it can be built.
  static const char* Check(const Shape& shape);

  // Builds from shapes that passed Check: one shape at the body's origin stands alone, any
  // other set becomes a compound.
  explicit ShapeSet(std::span<const Shape> shapes);

  btCollisionShape* Root() const { return shapes.back().get(); }
  // The root when it is a compound (its children can be moved), else nullptr.
  btCompoundShape* Compound() const { return compound; }
  bool HasMesh() const { return !meshes.empty(); }

private:
  struct MeshData {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;  // points into the two lists
  };

  btCollisionShape* Build(const Shape& shape);

  // Declared before the shapes, which point into them, so they are destroyed after.
  std::vector<std::unique_ptr<MeshData>> meshes;
  // The children first, the root last.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  btCompoundShape* compound = nullptr;
};

}  // namespace engine::bullet
