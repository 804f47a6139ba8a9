#pragma once
// The scene side of physics: one per world. Owns the PhysicsWorld, makes and keeps a body for
// every enabled collider (or rigid body), and in each fixed step (LoopPhase::Physics hook):
//  1. runs the pre-step hooks (navigation agents move their transforms here);
//  2. syncs transforms to bodies, looking only at what changed: transforms it reads are watched
//     (Transform::Watch) and collider shape setters tell it, so only the entries marked since
//     the last step are read again, beside a per-step comparison of the plain fields (a rigid
//     body's settings, the layers of bodies) and of mesh colliders' open arrays. A body is made
//     again only when what it is made of changes (its colliders, their shapes, its mass or
//     damping); colliders moving on a rigid body's children move their shapes within it;
//  3. steps the world and copies moved dynamic bodies back to their transforms;
//  4. delivers OnTriggerEnter / OnTriggerExit / OnCollisionEnter to the behaviours of both
//     objects (and of the rigid body's object when a collider sits on a child of it) that
//     override them, whether those behaviours are enabled or not, as long as their object is
//     active. Triggers report for any pair but one with a collider of their own object tree
//     (the hierarchy under one root: a soldier's near-miss sphere never meets its own hit boxes);
//     OnCollisionEnter needs a dynamic rigid body in the pair. Colliders of one rigid body never
//     report each other. A pair whose collider died or
//     was disabled reports no exit.
// The colliders of a rigid body make one body; hits and contacts on it name the collider
// nearest the point. Bodies carry the packed ObjectId of their (first) collider as userData.
// Layer 0 is named "Default" at creation; the game names the layers it uses.
#include <cstdint>
#include <memory>

#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Collider;
class Rigidbody;
class TypeRegistry;
class World;
struct RaycastHit;

class PhysicsSystem {
public:
  // Hooks itself into `world`, which must outlive it.
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem();
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // The system of World::Current(), or nullptr.
  static PhysicsSystem* Current();
  // The system of `world`, or nullptr.
  static PhysicsSystem* Of(const World& world);

  World& world() const { return *world_; }
  PhysicsWorld& physicsWorld() { return physics; }
  const PhysicsWorld& physicsWorld() const { return physics; }

  // Called in each fixed step before transforms are synced; `self` is the caller's key.
  using PreStepFn = void (*)(void* self, float dt);
  void AddPreStepHook(void* self, PreStepFn fn);
  void RemovePreStepHooks(void* self);

  // The live collider of `body` nearest `point` (a body of a rigid body holds all its colliders),
  // or nullptr for destroyed, disabled or unknown bodies (a body whose colliders died since the
  // last step is then left out of queries until the next).
  Collider* ColliderOf(BodyId body, Vec3 point);
  // Makes the bodies of colliders enabled since the last step, so queries see them at once.
  void FlushPending();
  // Fills `hit` from a low-level hit; false when the body's collider is gone (the body is then
  // left out of later queries until the next step re-makes or drops it).
  bool ToRaycastHit(const RayHit& low, RaycastHit& hit);

  // Runs one fixed step of `dt` seconds: what the world hook does.
  void Step(float dt);

  // --- used by Collider and Rigidbody
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  // A shape field of the collider was written: its body is made again at the next step.
  void ShapeChanged(const Collider& collider);
  // Destroy marked it: it is dropped at the next step (queries skip it until then).
  void DestroyRequested(const Collider& collider);
  void DestroyRequested(const Rigidbody& body);
  // The body of a rigid body (made now if pending), or an invalid id.
  BodyId BodyOf(const Rigidbody& body);
  // Records a pose written through MovePosition/MoveRotation so the next sync leaves it be.
  void MovedByBody(Rigidbody& body, Vec3 position, Quat rotation);

private:
  friend class Physics;
  struct Impl;
  World* world_;
  PhysicsWorld physics;
  std::unique_ptr<Impl> impl;
};

// Registers the physics components for content files.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
