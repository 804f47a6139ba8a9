#pragma once
// What a physics body is made of, filled with designated initialisers:
//   world.CreateBody({.shape = Shape::Box({1, 0.5f, 1}), .position = {0, 2, 0}, .layer = 15});
#include <cstdint>
#include <span>

#include "engine/base/math.h"
#include "engine/physics/physics_types.h"

namespace engine {

enum class ShapeType { Box, Sphere, Capsule, Mesh };

// One collision shape, placed at `offset` / `rotation` in its body's frame.
struct Shape {
  ShapeType type = ShapeType::Box;
  Vec3 halfExtents{0.5f};  // Box [m], each > 0
  float radius = 0.5f;     // Sphere, Capsule [m], > 0
  float height = 2.0f;     // Capsule: tip to tip along local y [m]; below 2 * radius it is a sphere
  // Mesh: triangles, three indices each, counter-clockwise seen from the front (both sides
  // collide). Copied when the body is created; static and kinematic bodies only.
  std::span<const Vec3> vertices{};
  std::span<const uint32_t> indices{};
  Vec3 offset{0.0f};  // [m]
  Quat rotation = kIdentity;

  static Shape Box(Vec3 halfExtents) { return {.type = ShapeType::Box, .halfExtents = halfExtents}; }
  static Shape Sphere(float radius) { return {.type = ShapeType::Sphere, .radius = radius}; }
  static Shape Capsule(float radius, float height) {
    return {.type = ShapeType::Capsule, .radius = radius, .height = height};
  }
  static Shape Mesh(std::span<const Vec3> vertices, std::span<const uint32_t> indices) {
    return {.type = ShapeType::Mesh, .vertices = vertices, .indices = indices};
  }
};

// Where one shape of a compound body sits in the body's frame: `index` counts the shapes in the
// order the body was made with.
struct ShapePose {
  int index = 0;
  Vec3 offset{0.0f};  // [m]
  Quat rotation = kIdentity;
};

struct BodyDef {
  Shape shape{};
  // Several shapes make one compound body; when not empty it replaces `shape`. Copied at creation.
  std::span<const Shape> shapes{};
  Vec3 position{0.0f};  // [m]
  Quat rotation = kIdentity;
  BodyKind kind = BodyKind::Static;
  int layer = 0;           // 0..31; what it meets is set by the world's layer matrix
  bool isTrigger = false;  // reports trigger events and never pushes or is pushed
  float mass = 1.0f;       // [kg], > 0; used while the body is dynamic
  bool useGravity = true;
  float linearDamping = 0.0f;    // part of the linear velocity lost per second, 0..1
  float angularDamping = 0.05f;  // part of the angular velocity lost per second, 0..1
  uint64_t userData = 0;         // the owner's value, returned with hits and events
  // The owner's group of bodies that move as one object tree (a soldier and its parts): a
  // trigger never pairs with a body of its own tree. 0: of no tree.
  uint64_t tree = 0;
};

}  // namespace engine
