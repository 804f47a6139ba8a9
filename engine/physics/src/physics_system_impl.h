#pragma once
// The bookkeeping of PhysicsSystem, shared with the scene queries (physics.cpp).
#include <cstdint>
#include <vector>

#include "engine/body_def.h"
#include "engine/collider.h"
#include "engine/physics_system.h"

namespace engine {

struct PhysicsSystem::Impl {
  // One enabled collider. A collider attached to a rigid body is either a part of that body's
  // body or (a trigger beside solid parts) has its own body that follows its transform.
  struct ColliderEntry {
    Collider* collider = nullptr;  // nullptr: a free slot
    int rigid = -1;                // the rigid entry it is attached to; -1: none
    bool part = false;             // one of the shapes of the rigid entry's body
    bool built = false;            // its body (or its part of one) reflects the fields below
    bool kinematic = false;        // its own body has been moved by its transform
    BodyId body{};                 // its own body; invalid while a part
    Collider::ShapeInputs inputs{};
    Vec3 center{0.0f};
    Vec3 scale{1.0f};
    bool trigger = false;
    int layer = 0;
    Vec3 position{0.0f};  // own body: object pose sent last; part: pose in the rigid body's frame
    Quat rotation = kIdentity;
  };
  struct RigidEntry {
    Rigidbody* rigidbody = nullptr;  // nullptr: a free slot
    BodyId body{};                   // invalid while it has no parts
    std::vector<int> parts;          // collider entries shaping the body
    bool dirty = true;               // parts must be chosen and the body made again
    float mass = 0.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool useGravity = true;
    bool isKinematic = false;
    int layer = 0;
    Vec3 position{0.0f};  // object pose sent or read back last
    Quat rotation = kIdentity;
    Vec3 velocity{0.0f};  // before the current step [m/s]
  };
  // What a body belongs to, by body index.
  struct Owner {
    BodyId id{};
    int collider = -1;
    int rigid = -1;
  };
  struct PreStepHook {
    void* self;
    PreStepFn fn;
  };

  Impl(PhysicsSystem& system) : owner(system) {}

  // Brings every body in line with its components: structure, shapes, settings, poses.
  void Sync();
  void SyncCollider(int slot);
  void SyncRigid(int slot);
  void BuildOwn(int slot);
  void RebuildRigid(int slot);
  void ReleaseOwnBody(ColliderEntry& entry);
  void DropCollider(int slot);
  void DropRigid(int slot);
  void SetOwner(BodyId body, int collider, int rigid);
  void Record(ColliderEntry& entry, const Collider& collider, Vec3 scale) const;
  bool ShapeChanged(const ColliderEntry& entry, const Collider& collider, Vec3 scale) const;

  // The live collider entry behind `body` nearest `point`, or -1 (the body is then left out of
  // queries until the next sync).
  int Resolve(BodyId body, Vec3 point);
  // Writes the live colliders of `body` that reach within `radius` of `center` to `out` from
  // `written` on; returns the new count.
  size_t CollidersNear(BodyId body, Vec3 center, float radius, std::span<Collider*> out, size_t written);
  Rigidbody* RigidOf(const ColliderEntry& entry) const;
  static bool Live(const Behaviour* b);

  void DeliverEvents();

  PhysicsSystem& owner;
  std::vector<ColliderEntry> colliders;
  std::vector<int> freeColliders;
  std::vector<RigidEntry> rigids;
  std::vector<int> freeRigids;
  std::vector<Owner> owners;
  std::vector<Shape> shapes;      // scratch for compound bodies
  std::vector<BodyId> overlaps;   // scratch for sphere overlaps
  std::vector<PreStepHook> preStep;
  bool structureChanged = false;  // something was enabled since the last sync
};

}  // namespace engine
