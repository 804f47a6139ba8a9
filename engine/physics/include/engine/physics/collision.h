#pragma once
// A contact as seen by one of its two parties: everything here describes the OTHER party.
// Passed to OnCollisionEnter; valid for the duration of that call only.
#include "engine/base/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the rigid body that moves it, or nullptr
  GameObject* gameObject = nullptr;  // the rigid body's object when there is one, else the collider's
  Vec3 point{0.0f};                  // world position of the deepest contact point [m]
  Vec3 normal{0.0f};                 // unit, pointing from the other party towards the receiver
  Vec3 relativeVelocity{0.0f};       // other's velocity minus the receiver's, before the step [m/s]

  Transform* transform() const;
};

}  // namespace engine
