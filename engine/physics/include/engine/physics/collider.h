#pragma once
// Colliders: the shapes scene objects collide and are found with. A collider whose object (or a
// parent) has an enabled Rigidbody moves with that body; any other collider is static, and turns
// kinematic (moved by its transform, sweeping dynamic bodies aside) the first time its object
// moves. The body's layer follows gameObject().layer. Bodies are made by the PhysicsSystem before
// the next fixed step or query; a disabled or destroyed collider takes no part from that moment.
#include <cstdint>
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

  // The shape's fields are written through setters, each of which tells the physics, which
  // compares a shape with the one it built only after that.
  // Reports OnTriggerEnter/Exit and neither pushes nor is pushed.
  bool isTrigger() const { return isTrigger_; }
  void isTrigger(bool trigger) {
    isTrigger_ = trigger;
    Changed();
  }
  // [m] offset of the shape in the object's local frame
  Vec3 center() const { return center_; }
  void center(Vec3 offset) {
    center_ = offset;
    Changed();
  }

  // The enabled rigid body on this object or the nearest parent that has one, or nullptr.
  Rigidbody* attachedRigidbody() const;
  // The point of the collider's world bounds nearest `position` [m] (the position itself when inside).
  Vec3 ClosestPointOnBounds(Vec3 position) const;
  // How far `position` [m] lies from the collider's surface, inside or out (mesh: from its bounds).
  float DistanceToSurface(Vec3 position) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyRequested() override;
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

protected:
  void Changed();
  void FieldsOpen() { openFields = true; }

private:
  friend class PhysicsSystem;
  PhysicsSystem* system = nullptr;  // the system it is registered with while enabled
  int slot = -1;                    // its entry in that system
  bool openFields = false;          // fields written without the setters: compared at every step
  bool isTrigger_ = false;
  Vec3 center_{0.0f};
};

class BoxCollider : public Collider {
public:
  // [m] edge lengths in the object's frame
  Vec3 size() const { return size_; }
  void size(Vec3 edges) {
    size_ = edges;
    Changed();
  }
  Shape LocalShape(Vec3 scale) const override;
  ShapeInputs Inputs() const override;
  void VisitFields(FieldVisitor& v) override;

private:
  Vec3 size_{1.0f};
};

class SphereCollider : public Collider {
public:
  // [m]; may change at run time (the body is re-made at the next step)
  float radius() const { return radius_; }
  void radius(float r) {
    radius_ = r;
    Changed();
  }
  Shape LocalShape(Vec3 scale) const override;
  ShapeInputs Inputs() const override;
  void VisitFields(FieldVisitor& v) override;

private:
  float radius_ = 0.5f;
};

// Upright along the object's y axis.
class CapsuleCollider : public Collider {
public:
  float radius() const { return radius_; }  // [m]
  void radius(float r) {
    radius_ = r;
    Changed();
  }
  float height() const { return height_; }  // [m] tip to tip
  void height(float h) {
    height_ = h;
    Changed();
  }
  Shape LocalShape(Vec3 scale) const override;
  ShapeInputs Inputs() const override;
  void VisitFields(FieldVisitor& v) override;

private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

// Static level geometry (it never takes part as a dynamic body). Triangles are index triples
// whose front faces the way cross(b - a, c - a) points; both sides collide, navigation walks on
// the front. Its arrays are open to writes, so the physics compares it at every step.
class MeshCollider : public Collider {
public:
  MeshCollider() { FieldsOpen(); }
  std::vector<Vec3> vertices;  // [m] in the object's frame
  std::vector<int> indices;
  Shape LocalShape(Vec3 scale) const override;
  ShapeInputs Inputs() const override;
  void VisitFields(FieldVisitor& v) override;

private:
  mutable std::vector<Vec3> scaled;  // vertices times a scale other than 1, viewed by LocalShape
};

}  // namespace engine
