/*
 * Answers the game-level physics calls by passing them to the current PhysicsSystem and its world.
 * Calls that need a system fetch it through System, which logs an error when there is none, and
 * then fall back to a neutral result such as false, 0 or -1. Ray and box casts share ClosestHit,
 * which turns the body found into a collider hit, while a sphere overlap expands its bodies into
 * colliders. Both flush the system's pending work before they query.
 */
#include "engine/physics/physics.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "physics_system_impl.h"

namespace engine {
namespace {

// Stale bodies found by one query are switched off one at a time; this bounds the retries.
constexpr int kMaxStaleBodiesPerQuery = 16;

// Logs on every call made without a system, naming the query, and returns nullptr, which the
// caller must test.
PhysicsSystem* System(const char* query) {
  PhysicsSystem* system = PhysicsSystem::Current();
  if (system == nullptr) Log::Error(std::string(query) + ": the world has no PhysicsSystem; create one with the world");
  return system;
}

// Repeats a closest-hit query while the body it finds turns out to belong to a collider that
// died since the last step.
template <class Query>
bool ClosestHit(PhysicsSystem& system, RaycastHit& hit, Query&& query) {
  system.FlushPending();
  for (int attempt = 0; attempt < kMaxStaleBodiesPerQuery; ++attempt) {
    const std::optional<RayHit> low = query(system.physicsWorld());
    if (!low) return false;
    // A failed conversion means a stale body. The retry counts on that body being switched off by
    // then, so that the same query reaches what lies behind it.
    if (system.ToRaycastHit(*low, hit)) return true;
  }
  // After 16 stale bodies in a row the answer is no hit, whatever lies further along.
  return false;
}

}  // namespace

Transform* RaycastHit::transform() const {
  if (rigidbody != nullptr) return &rigidbody->transform();
  return collider != nullptr ? &collider->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
  Transform* t = transform();
  return t != nullptr ? &t->Owner() : nullptr;
}

Transform* Collision::transform() const { return gameObject != nullptr ? &gameObject->transform() : nullptr; }

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
  PhysicsSystem* system = System("Physics::Raycast");
  if (system == nullptr) return false;
  // Capturing by reference works because ClosestHit runs the lambda before it returns, perhaps
  // several times with the same arguments.
  return ClosestHit(*system, hit, [&](const PhysicsWorld& world) {
    return world.Raycast(origin, direction, maxDistance, layerMask, triggers);
  });
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) {
  const Vec3 along = end - start;
  const float length = glm::length(along);
  // Coinciding ends give no direction, and the division below would yield NaN. Otherwise a line
  // from (0, 0, 0) to (0, 0, 5) becomes a ray along (0, 0, 1) cut at 5.
  if (length <= 0.0f) return false;
  return Raycast(start, along / length, hit, length, layerMask, triggers);
}

bool Physics::BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, RaycastHit& hit, Quat orientation,
                      float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  PhysicsSystem* system = System("Physics::BoxCast");
  if (system == nullptr) return false;
  return ClosestHit(*system, hit, [&](const PhysicsWorld& world) {
    // The world takes the rotation before the direction, the reverse of this function's own order.
    return world.BoxCast(center, halfExtents, orientation, direction, maxDistance, layerMask, triggers);
  });
}

int Physics::OverlapSphere(Vec3 center, float radius, std::span<Collider*> out, uint32_t layerMask,
                           QueryTriggers triggers) {
  PhysicsSystem* system = System("Physics::OverlapSphere");
  if (system == nullptr) return 0;
  system->FlushPending();
  PhysicsSystem::Impl& impl = *system->impl;
  // Room for one body per slot asked for; grows only when a caller asks for more.
  if (impl.overlaps.size() < out.size()) impl.overlaps.resize(out.size());
  // The buffer may be longer after an earlier call, so the span is cut to this caller's room: with
  // 64 entries kept and 8 slots in `out`, the world is offered 8.
  const std::span<BodyId> bodies(impl.overlaps.data(), out.size());
  const size_t found = system->physicsWorld().OverlapSphere(center, radius, layerMask, bodies, triggers);
  size_t written = 0;
  // A body can have several colliders, so the running count goes into each call and comes back
  // updated; the next body's colliders then follow on in `out`.
  for (size_t i = 0; i < found; ++i) written = impl.CollidersNear(bodies[i], center, radius, out, written);
  return static_cast<int>(written);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsSystem* system = System("Physics::IgnoreLayerCollision")) {
    // The world stores whether layers collide and callers say whether to ignore, hence the
    // negation here and in GetIgnoreLayerCollision.
    system->physicsWorld().SetLayerCollision(a, b, !ignore);
  }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsSystem* system = System("Physics::GetIgnoreLayerCollision");
  return system != nullptr && !system->physicsWorld().LayersCollide(a, b);
}

int Physics::NameToLayer(std::string_view name) {
  PhysicsSystem* system = System("Physics::NameToLayer");
  // -1 stands both for an unknown name and for a missing system, so GetMask skips the name in
  // either case.
  return system != nullptr ? system->physicsWorld().LayerFromName(name) : -1;
}

std::string_view Physics::LayerToName(int layer) {
  PhysicsSystem* system = System("Physics::LayerToName");
  // The view refers to the world's own text and ends with the next change of that name; copy it to
  // keep it longer.
  return system != nullptr ? system->physicsWorld().LayerName(layer) : std::string_view();
}

void Physics::SetLayerName(int layer, std::string_view name) {
  if (PhysicsSystem* system = System("Physics::SetLayerName")) system->physicsWorld().SetLayerName(layer, name);
}

Vec3 Physics::gravity() {
  PhysicsSystem* system = System("Physics::gravity");
  return system != nullptr ? system->physicsWorld().Gravity() : Vec3(0.0f);
}

void Physics::gravity(Vec3 value) {
  if (PhysicsSystem* system = System("Physics::gravity")) system->physicsWorld().SetGravity(value);
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = Physics::NameToLayer(name);
    if (layer < 0) {
      Log::Warning("LayerMask::GetMask: no layer is named '" + std::string(name) + "'");
      continue;
    }
    // Layers 3 and 5 give 0x28. A repeated name sets the same bit again, and if no name is found
    // the mask stays 0, which matches no layer.
    mask |= 1u << layer;
  }
  return mask;
}

// The base Collider is not registered, only the concrete shapes; a new collider type needs its own
// line here.
void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<MeshCollider>();
  registry.Register<Rigidbody>();
}

}  // namespace engine
