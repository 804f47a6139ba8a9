/*
 * Checks shape descriptions and turns them into Bullet shapes that live as long as the set. Check
 * comes first, since Build relies on its rules; the constructor then builds the parts and, unless
 * a single part sits at the origin, joins them under a compound.
 */
#include "shape_set.h"

#include <algorithm>

#include "bullet_math.h"

namespace engine::bullet {
namespace {

bool AtOrigin(const Shape& shape) { return shape.offset == Vec3(0.0f) && shape.rotation == kIdentity; }

}  // namespace

const char* ShapeSet::Check(const Shape& shape) {
  switch (shape.type) {
    case ShapeType::Box:
      // Written as a negated test so that NaN extents are refused too.
      if (!(shape.halfExtents.x > 0 && shape.halfExtents.y > 0 && shape.halfExtents.z > 0))
        return "a box needs half extents above zero";
      return nullptr;
    case ShapeType::Sphere:
    case ShapeType::Capsule: return shape.radius > 0 ? nullptr : "a sphere or capsule needs a radius above zero";
    case ShapeType::Mesh: {
      if (shape.vertices.empty() || shape.indices.empty() || shape.indices.size() % 3 != 0)
        return "a mesh needs vertices and three indices per triangle";
      // The lists are known to be non-empty here, so the dereference is valid; 4 vertices allow
      // indices 0 to 3.
      const uint32_t top = *std::max_element(shape.indices.begin(), shape.indices.end());
      return top < shape.vertices.size() ? nullptr : "a mesh index is past its last vertex";
    }
  }
  return "unknown shape type";
}

ShapeSet::ShapeSet(std::span<const Shape> parts) {
  if (parts.size() == 1 && AtOrigin(parts.front())) {
    Build(parts.front());
    return;
  }
  // A Bullet shape has no offset of its own, so even a single displaced part needs a compound to
  // hold its placement.
  auto root = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
  for (const Shape& part : parts) root->addChildShape(ToBt(part.offset, part.rotation), Build(part));
  compound = root.get();
  // Added after its children because Root() returns the last shape.
  shapes.push_back(std::move(root));
}

btCollisionShape* ShapeSet::Build(const Shape& shape) {
  switch (shape.type) {
    case ShapeType::Box: shapes.push_back(std::make_unique<btBoxShape>(ToBt(shape.halfExtents))); break;
    case ShapeType::Sphere: shapes.push_back(std::make_unique<btSphereShape>(shape.radius)); break;
    // Radius 0.5 and height 2 give a straight part of 1; a height below twice the radius gives 0,
    // not a negative length.
    case ShapeType::Capsule:
      // Bullet's height is the straight part between the two half spheres.
      shapes.push_back(
          std::make_unique<btCapsuleShape>(shape.radius, std::max(0.0f, shape.height - 2.0f * shape.radius)));
      break;
    case ShapeType::Mesh: {
      auto mesh = std::make_unique<MeshData>();
      mesh->vertices.assign(shape.vertices.begin(), shape.vertices.end());
      mesh->indices.assign(shape.indices.begin(), shape.indices.end());
      // Bullet keeps these pointers and copies nothing, so the lists must be filled before this
      // and not resized afterwards.
      mesh->triangles = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(mesh->indices.size() / 3), reinterpret_cast<int*>(mesh->indices.data()),
          static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(mesh->vertices.size()),
          reinterpret_cast<btScalar*>(mesh->vertices.data()), static_cast<int>(sizeof(Vec3)));
      shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(mesh->triangles.get(), true));
      meshes.push_back(std::move(mesh));
      break;
    }
  }
  return shapes.back().get();
}

}  // namespace engine::bullet
