#pragma once
// Scene queries on the current world's PhysicsSystem. Hits name colliders; a destroyed or
// disabled collider is never returned. Poses are those of the last fixed step (colliders
// enabled since are included). No query allocates. Without a PhysicsSystem every query logs an
// error and finds nothing.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/base/math.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;

class Physics {
public:
  // The closest collider along the ray from `origin` along `direction` (any length but zero).
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kMaxQueryDistance,
                      uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kMaxQueryDistance,
                      uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  // Whether anything lies on the segment from `start` to `end`; `hit` gets the first.
  static bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask = kAllLayers,
                       QueryTriggers triggers = QueryTriggers::Collide);
  // The closest collider met by a box of `halfExtents` [m] turned by `orientation`, swept from
  // `center` along `direction`; colliders it overlaps at the start are not hit.
  static bool BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, RaycastHit& hit, Quat orientation = kIdentity,
                      float maxDistance = kMaxQueryDistance, uint32_t layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  // Colliders touching or inside the sphere, each once, in no set order; returns how many were
  // written. Those beyond the room in `out` are dropped with a warning.
  static int OverlapSphere(Vec3 center, float radius, std::span<Collider*> out, uint32_t layerMask = kAllLayers,
                           QueryTriggers triggers = QueryTriggers::Collide);

  // Switches contacts and triggers between two layers off (or on again).
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  // The layer with that name, or -1.
  static int NameToLayer(std::string_view name);
  // The name of a layer, or empty. Valid until the name changes.
  static std::string_view LayerToName(int layer);
  // Names a layer (game start-up names its own layers).
  static void SetLayerName(int layer, std::string_view name);

  static Vec3 gravity();  // [m/s²]
  static void gravity(Vec3 value);
};

struct LayerMask {
  // The mask of the named layers; unknown names are logged and add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static int NameToLayer(std::string_view name) { return Physics::NameToLayer(name); }
  static std::string_view LayerToName(int layer) { return Physics::LayerToName(layer); }
};

}  // namespace engine
