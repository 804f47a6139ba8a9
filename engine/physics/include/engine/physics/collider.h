#pragma once
// Colliders: the shapes scene objects collide and are found with. A collider whose object (or a
// parent) has an enabled Rigidbody moves with that body; any other collider is static, and turns
// kinematic (moved by its transform, sweeping dynamic bodies aside) the first time its object
// moves. The body's layer follows gameObject().layer. Bodies are made by the PhysicsSystem before
// the next fixed step or query; a disabled or destroyed collider takes no part from that moment.
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;
struct Shape;

class Collider : public Behaviour {
public:
  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  bool isTrigger = false;  // reports OnTriggerEnter/Exit and neither pushes nor is pushed
  Vec3 center{0.0f};       // [m] offset of the shape in the object's local frame

  // The enabled rigid body on this object or the nearest parent that has one, or nullptr.
  Rigidbody* attachedRigidbody() const;
  // The point of the collider's world bounds nearest `position` [m] (the position itself when inside).
  Vec3 ClosestPointOnBounds(Vec3 position) const;
  // How far `position` [m] lies from the collider's surface, inside or out (mesh: from its bounds).
  float DistanceToSurface(Vec3 position) const;

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

  // The shape in the object's frame for a lossy scale of `scale`, offset by `center`; the
  // physics system builds bodies from it. Mesh shapes view the collider's own arrays.
  virtual Shape LocalShape(Vec3 scale) const = 0;

  // What the shape is made of, compared at each step to tell when the body must be re-made.
  struct ShapeInputs {
    Vec3 size{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    const void* data = nullptr;
    size_t count = 0;
    size_t indexCount = 0;
    bool operator==(const ShapeInputs&) const = default;
  };
  virtual ShapeInputs Inputs() const = 0;

private:
  friend class PhysicsSystem;
  PhysicsSystem* system = nullptr;  // the system it is registered with while enabled
  int slot = -1;                    // its entry in that system
};

class BoxCollider : public Collider {
public:
  Vec3 size{1.0f};  // [m] edge lengths in the object's frame
  Shape LocalShape(Vec3 scale) const override;
  ShapeInputs Inputs() const override;
  void VisitFields(FieldVisitor& v) override;
};

class SphereCollider : public Collider {
public:
  float radius = 0.5f;  // [m]; may change at run time (the body is re-made at the next step)
  Shape LocalShape(Vec3 scale) const override;
  ShapeInputs Inputs() const override;
  void VisitFields(FieldVisitor& v) override;
};

// Upright along the object's y axis.
class CapsuleCollider : public Collider {
public:
  float radius = 0.5f;  // [m]
  float height = 2.0f;  // [m] tip to tip
  Shape LocalShape(Vec3 scale) const override;
  ShapeInputs Inputs() const override;
  void VisitFields(FieldVisitor& v) override;
};

// Static level geometry (it never takes part as a dynamic body). Triangles are index triples
// whose front faces the way cross(b - a, c - a) points; both sides collide, navigation walks on
// the front.
class MeshCollider : public Collider {
public:
  std::vector<Vec3> vertices;  // [m] in the object's frame
  std::vector<int> indices;
  Shape LocalShape(Vec3 scale) const override;
  ShapeInputs Inputs() const override;
  void VisitFields(FieldVisitor& v) override;

private:
  mutable std::vector<Vec3> scaled;  // vertices times a scale other than 1, viewed by LocalShape
};

}  // namespace engine
