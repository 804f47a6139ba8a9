/*
 * Turns collider components into physics shapes and tells the physics system when they come, go or
 * change. LocalShape bakes the transform's scale into the dimensions and the offset, so the result
 * needs only a rotation and a translation to reach the world; the bounds and distance queries
 * start from that same shape. Enabling registers the collider with its world's PhysicsSystem, and
 * disabling or destroying it unregisters it.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/body_def.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

Vec3 Abs(Vec3 v) { return glm::abs(v); }

float MaxComponent(Vec3 v) { return std::max({v.x, v.y, v.z}); }

// Half extents of the box that bounds `shape` in its own frame (before offset and rotation).
Vec3 ShapeHalfExtents(const Shape& shape) {
  switch (shape.type) {
    case ShapeType::Box: return shape.halfExtents;
    case ShapeType::Sphere: return Vec3(shape.radius);
    // The height includes both caps, so a capsule shorter than its diameter is bounded as a
    // sphere: height 1 and radius 1 give 1 along y, not 0.5.
    case ShapeType::Capsule: return {shape.radius, std::max(shape.height * 0.5f, shape.radius), shape.radius};
    case ShapeType::Mesh: {
      Vec3 extent(0.0f);
      // The box is centred on the mesh's origin, not on its vertices: x values from 1 to 3 give a
      // half extent of 3, covering -3 to 3.
      for (Vec3 p : shape.vertices) extent = glm::max(extent, Abs(p));
      return extent;
    }
  }
  return Vec3(0.0f);
}

}  // namespace

Collider::Collider(const Collider& other)
    : Behaviour(other), openFields(other.openFields), isTrigger_(other.isTrigger_), center_(other.center_) {}

Collider::~Collider() {
  if (system != nullptr) system->Unregister(*this);
}

// Starts at the collider's own object and climbs through the parents, so the nearest rigid body
// wins. One that is disabled or being destroyed is passed over and the search goes on above it.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t != nullptr; t = t->Parent()) {
    for (const auto& component : t->Owner().Components()) {
      auto* body = dynamic_cast<Rigidbody*>(component.get());
      if (body != nullptr && !body->IsDestroying() && body->enabled()) return body;
    }
  }
  return nullptr;
}

Vec3 Collider::ClosestPointOnBounds(Vec3 position) const {
  const Transform& t = transform();
  const Shape shape = LocalShape(t.LossyScale());
  const Quat rotation = t.Rotation() * shape.rotation;
  const Vec3 middle = t.Position() + t.Rotation() * shape.offset;
  // World bounds of the turned local box: each world axis gets |R| times the half extents.
  const glm::mat3 turn = glm::mat3_cast(rotation);
  const Vec3 local = ShapeHalfExtents(shape);
  Vec3 extent(0.0f);
  // Half extents (2, 1, 1) turned 90 degrees about z: the x column (0, 1, 0) adds 2 to y, the y
  // column adds 1 to x, and the result is (1, 2, 1).
  for (int column = 0; column < 3; ++column) extent += Abs(turn[column]) * local[column];
  return glm::clamp(position, middle - extent, middle + extent);
}

float Collider::DistanceToSurface(Vec3 position) const {
  const Transform& t = transform();
  const Shape shape = LocalShape(t.LossyScale());
  // Moves the point into the shape's frame, where the shape is centred and unturned. Scale is
  // already in the shape, so distances stay in world metres.
  const Vec3 p = glm::inverse(t.Rotation() * shape.rotation) * (position - t.Position() - t.Rotation() * shape.offset);
  switch (shape.type) {
    case ShapeType::Box: {
      const Vec3 q = Abs(p) - shape.halfExtents;
      // Outside, the first term is the distance and the second is 0; inside, the first is 0 and
      // the second is minus the depth to the nearest face. With half extents of 1, the point
      // (0.25, 0, 0) gives q = (-0.75, -1, -1) and so 0.75.
      return std::abs(glm::length(glm::max(q, Vec3(0.0f))) + std::min(MaxComponent(q), 0.0f));
    }
    case ShapeType::Sphere: return std::abs(glm::length(p) - shape.radius);
    case ShapeType::Capsule: {
      const float half = std::max(shape.height * 0.5f - shape.radius, 0.0f);
      // The nearest point on the segment between the cap centres; height 2 and radius 0.5 make it
      // run from y = -0.5 to 0.5.
      const Vec3 axis{0.0f, std::clamp(p.y, -half, half), 0.0f};
      return std::abs(glm::length(p - axis) - shape.radius);
    }
    case ShapeType::Mesh: return glm::length(position - ClosestPointOnBounds(position));
  }
  return 0.0f;
}

void Collider::OnEnable() {
  if (PhysicsSystem* physics = PhysicsSystem::Of(gameObject().world())) physics->Register(*this);
}

void Collider::OnDisable() {
  if (system != nullptr) system->Unregister(*this);
}

void Collider::OnDestroyRequested() {
  if (system != nullptr) system->DestroyRequested(*this);
}

void Collider::Changed() {
  if (system != nullptr) system->ShapeChanged(*this);
}

void Collider::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  // A visit may write any field.
  Changed();
  Visit(v, "isTrigger", isTrigger_);
  Visit(v, "center", center_);
}

Shape BoxCollider::LocalShape(Vec3 scale) const {
  // Mirrored scales and flat sizes still give a box with positive extents: size 2 under scale -3
  // becomes a half extent of 3, and size 0 becomes 1e-4.
  Shape shape = Shape::Box(glm::max(Abs(size_ * scale) * 0.5f, Vec3(1e-4f)));
  shape.offset = center() * scale;
  return shape;
}

Collider::ShapeInputs BoxCollider::Inputs() const { return {.size = size_}; }

void BoxCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  Visit(v, "size", size_);
}

Shape SphereCollider::LocalShape(Vec3 scale) const {
  // A sphere cannot stretch, so the largest axis sets its radius: 0.5 under scale (1, 3, 2) gives
  // 1.5.
  Shape shape = Shape::Sphere(std::max(std::abs(radius_) * MaxComponent(Abs(scale)), 1e-4f));
  shape.offset = center() * scale;
  return shape;
}

Collider::ShapeInputs SphereCollider::Inputs() const { return {.radius = radius_}; }

void SphereCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  Visit(v, "radius", radius_);
}

Shape CapsuleCollider::LocalShape(Vec3 scale) const {
  const Vec3 s = Abs(scale);
  Shape shape = Shape::Capsule(std::max(std::abs(radius_) * std::max(s.x, s.z), 1e-4f), std::abs(height_) * s.y);
  shape.offset = center() * scale;
  return shape;
}

Collider::ShapeInputs CapsuleCollider::Inputs() const { return {.radius = radius_, .height = height_}; }

void CapsuleCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  Visit(v, "radius", radius_);
  Visit(v, "height", height_);
}

Shape MeshCollider::LocalShape(Vec3 scale) const {
  std::span<const Vec3> points = vertices;
  if (scale != Vec3(1.0f)) {
    // A member buffer, not a local, so the points outlive this call; the next call with a scale
    // other than 1 overwrites them.
    scaled.resize(vertices.size());
    std::transform(vertices.begin(), vertices.end(), scaled.begin(), [scale](Vec3 p) { return p * scale; });
    points = scaled;
  }
  // int and unsigned int may alias: the physics world reads the indices in place.
  Shape shape = Shape::Mesh(points, {reinterpret_cast<const uint32_t*>(indices.data()), indices.size()});
  shape.offset = center() * scale;
  return shape;
}

Collider::ShapeInputs MeshCollider::Inputs() const {
  return {.data = vertices.data(), .count = vertices.size(), .indexCount = indices.size()};
}

void MeshCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  Visit(v, "vertices", vertices);
  Visit(v, "indices", indices);
}

}  // namespace engine
