#pragma once
// What a scene-level ray or box cast struck: the collider and its rigid body, where and how far.
// Game messages carry it by const reference; it is valid for the duration of that call only.
#include "engine/base/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;    // the collider struck
  Rigidbody* rigidbody = nullptr;  // the rigid body that moves it, or nullptr
  Vec3 point{0.0f};                // world position of the hit [m]
  Vec3 normal{0.0f};               // unit surface normal, facing the query
  float distance = 0.0f;           // from the query's start along its direction [m]

  // The rigid body's transform when there is one, else the collider's (nullptr without a hit).
  Transform* transform() const;
  // The object of transform().
  GameObject* gameObject() const;
};

}  // namespace engine
