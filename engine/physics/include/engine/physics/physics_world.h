#pragma once
// The physics world: bodies behind generational handles, 32 layers with a collision matrix,
// closest-hit ray and box casts, sphere overlaps, and contact / trigger enter and exit events
// produced by each fixed step. It knows nothing of scene objects: an owner keeps the BodyId and
// tags the body with `userData`. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "engine/base/math.h"
#include "engine/physics/body_def.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsWorld {
public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- Bodies. Calls with an invalid id log a warning and do nothing (getters give defaults).

  // A new body, or an invalid id (and an error line) when the definition is unusable.
  BodyId CreateBody(const BodyDef& def);
  // Removes the body at once; its id and every copy of it read as invalid from now on.
  void DestroyBody(BodyId id);
  bool IsValid(BodyId id) const;
  int BodyCount() const;

  BodyPose GetTransform(BodyId id) const;
  // Places the body; a kinematic body moved this way sweeps dynamic bodies aside in the next
  // step, any other kind is teleported.
  void SetTransform(BodyId id, Vec3 position, Quat rotation);
  // Moves shapes within a body made of several shapes (or of one off its origin), keeping the
  // body, its velocity and its contacts; false, moving nothing, for a body of one shape at its
  // origin, which must be made again instead.
  bool SetShapePoses(BodyId id, std::span<const ShapePose> poses);
  Vec3 GetLinearVelocity(BodyId id) const;   // [m/s]
  Vec3 GetAngularVelocity(BodyId id) const;  // [deg/s] about each world axis
  // Velocities, forces and impulses act on dynamic bodies only; others ignore them.
  void SetLinearVelocity(BodyId id, Vec3 velocity);
  void SetAngularVelocity(BodyId id, Vec3 degreesPerSecond);
  // A force [N] applied through the next step, at the centre of mass or at a world point.
  void AddForce(BodyId id, Vec3 force);
  void AddForceAtPosition(BodyId id, Vec3 force, Vec3 point);
  // An instant change of momentum [N s], at the centre of mass or at a world point.
  void AddImpulse(BodyId id, Vec3 impulse);
  void AddImpulseAtPosition(BodyId id, Vec3 impulse, Vec3 point);

  BodyKind GetKind(BodyId id) const;
  // Makes the body kinematic, or dynamic with the mass it was created with. Bodies with a mesh
  // shape cannot be dynamic (error line, no change).
  void SetKinematic(BodyId id, bool kinematic);
  void SetUseGravity(BodyId id, bool useGravity);
  int GetLayer(BodyId id) const;
  void SetLayer(BodyId id, int layer);
  uint64_t GetTree(BodyId id) const;
  // Moves the body to another tree (BodyDef::tree); its pairs are found again under the new one.
  void SetTree(BodyId id, uint64_t tree);
  // A disabled body keeps its id but takes no part in steps, queries or events.
  void SetEnabled(BodyId id, bool enabled);
  bool IsEnabled(BodyId id) const;
  uint64_t GetUserData(BodyId id) const;

  // --- Layers. Every pair of layers collides until switched off.

  // Names are optional; an empty name clears one. The view is valid until the name changes.
  void SetLayerName(int layer, std::string_view name);
  std::string_view LayerName(int layer) const;
  // The layer with that name, or -1.
  int LayerFromName(std::string_view name) const;
  // Switches contacts and triggers between bodies of the two layers (in both directions).
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  Vec3 Gravity() const;  // [m/s^2]
  void SetGravity(Vec3 gravity);

  // --- Queries: bodies whose layer bit is in `mask`; none allocates. Sphere overlaps look only
  // at the layers of their mask, so bodies on other layers cost them nothing.

  // The closest body along the ray, from `origin` along `direction` (any length but zero) for at
  // most `maxDistance` metres. A ray that starts inside a box, sphere or capsule does not hit it.
  std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask,
                                QueryTriggers triggers = QueryTriggers::Collide) const;
  // The closest body met by a box of `halfExtents` [m], turned by `rotation`, swept from `center`
  // along `direction` for at most `maxDistance` metres. Bodies it overlaps at the start are not hit.
  std::optional<RayHit> BoxCast(Vec3 center, Vec3 halfExtents, Quat rotation, Vec3 direction, float maxDistance,
                                uint32_t mask, QueryTriggers triggers = QueryTriggers::Collide) const;
  // Writes each body touching or inside the sphere once into `out`, in no set order; returns how
  // many it wrote. Bodies beyond the room in `out` are dropped with a warning.
  std::size_t OverlapSphere(Vec3 center, float radius, uint32_t mask, std::span<BodyId> out,
                            QueryTriggers triggers = QueryTriggers::Collide) const;

  // --- Simulation.

  // Advances one fixed step of `dt` seconds, then records this step's events. Spans below are
  // valid until the next Step.
  void Step(float dt);
  // Pairs of non-trigger bodies that started / stopped touching in the last step. A pair that
  // ends because a body was destroyed or disabled reports no exit.
  std::span<const ContactEvent> ContactEnters() const;
  std::span<const ContactEvent> ContactExits() const;
  // The same for pairs with at least one trigger, found by an overlap test of their shapes (no
  // contact is worked out): the point is where they meet and the normal points from b towards a.
  std::span<const ContactEvent> TriggerEnters() const;
  std::span<const ContactEvent> TriggerExits() const;
  // Dynamic bodies the last step moved (awake ones), for owners that copy poses back.
  std::span<const BodyId> MovedBodies() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace engine
