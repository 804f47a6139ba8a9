#pragma once
// A rigid body: makes the colliders on its object and on children without a rigid body of their
// own move as one body. Dynamic bodies are moved by the simulation and copy their pose to the
// transform after each fixed step; a transform moved by code teleports the body. Kinematic
// bodies follow their transform (or MovePosition) and push dynamic ones. The body takes the
// layer of the rigid body's object. Triggers beside solid colliders get bodies of their own that
// follow their transforms. Without colliders there is no body: velocities read zero and forces
// do nothing. Fields are read by the PhysicsSystem at each fixed step.
#include "engine/base/math.h"
#include "engine/core/component.h"

namespace engine {

class PhysicsSystem;
class PhysicsWorld;
struct BodyId;

enum class ForceMode {
  Force,           // [N], through the next step, scaled by mass
  Acceleration,    // [m/s²], through the next step, whatever the mass
  Impulse,         // [N s], at once
  VelocityChange,  // [m/s], at once, whatever the mass
};

class Rigidbody : public Behaviour {
public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass = 1.0f;  // [kg], > 0
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0.0f;          // part of the linear velocity lost per second, 0..1
  float angularDrag = 0.05f;  // part of the angular velocity lost per second, 0..1

  // [m/s]; zero without a body (no collider) or when kinematic.
  Vec3 velocity() const;
  void velocity(Vec3 value);
  // [deg/s] about each world axis.
  Vec3 angularVelocity() const;
  void angularVelocity(Vec3 degreesPerSecond);

  // Dynamic bodies only; kinematic ones ignore forces.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
  // A push away from `position` [m], full at the centre and fading linearly to nothing at
  // `radius` [m] (radius 0: no fading); `upwardsModifier` [m] lowers the push's origin so the
  // body is also lifted.
  void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  // Moves the body and its transform; a kinematic body sweeps what it meets aside.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);
  // World pose of the body [m]; the transform's until it has one.
  Vec3 position() const;
  Quat rotation() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyRequested() override;
  void VisitFields(FieldVisitor& v) override;

private:
  friend class PhysicsSystem;
  // The world holding this rigid body's body, with `body` set; nullptr when it has none.
  PhysicsWorld* Body(BodyId& body) const;

  PhysicsSystem* system = nullptr;  // the system it is registered with while enabled
  int slot = -1;                    // its entry in that system
};

}  // namespace engine
