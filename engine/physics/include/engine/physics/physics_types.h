#pragma once
// Handles and result records of the physics world.
#include <cstdint>

#include "engine/base/math.h"

namespace engine {

inline constexpr int kPhysicsLayerCount = 32;
// A query mask that takes every layer.
inline constexpr uint32_t kAllLayers = 0xffffffffu;
// The longest ray or sweep a query makes; longer (or infinite) distances are cut to it [m].
inline constexpr float kMaxQueryDistance = 10000.0f;

// A body of a PhysicsWorld. Generational: once the body is destroyed the id reads as invalid,
// even after its slot holds a new body. The default id is never valid.
struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;

  friend bool operator==(BodyId, BodyId) = default;
};

enum class BodyKind {
  Static,     // never moves by itself; SetTransform places it
  Dynamic,    // moved by the simulation: gravity, forces, contacts
  Kinematic,  // moved only by SetTransform; pushes dynamic bodies, reports contacts with all
};

// Whether a query sees trigger bodies.
enum class QueryTriggers { Collide, Ignore };

struct BodyPose {
  Vec3 position{0.0f};  // [m]
  Quat rotation = kIdentity;
};

// The closest hit of a ray or a sweep.
struct RayHit {
  BodyId body{};
  uint64_t userData = 0;  // the struck body's owner value
  Vec3 point{0.0f};       // world position of the hit [m]
  Vec3 normal{0.0f};      // unit surface normal at the hit, facing the query
  float distance = 0.0f;  // along the query direction from its start [m]
};

// Two bodies that began or stopped touching during the last step. For trigger events `a` is
// the trigger (either one when both are triggers).
struct ContactEvent {
  BodyId a{};
  BodyId b{};
  uint64_t userDataA = 0;
  uint64_t userDataB = 0;
  Vec3 point{0.0f};   // world position of the deepest contact point; for exits the last one seen [m]
  Vec3 normal{0.0f};  // unit, pointing from b towards a
};

}  // namespace engine
