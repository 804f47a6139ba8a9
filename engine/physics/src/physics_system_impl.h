#pragma once
// The bookkeeping of PhysicsSystem, shared with the scene queries (physics.cpp).
#include <cstdint>
#include <vector>

#include "engine/physics/body_def.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"

namespace engine {

struct PhysicsSystem::Impl {
  static constexpr uint64_t kUnseen = ~uint64_t{0};  // a chain of pose versions never synced
  // One enabled collider. A collider attached to a rigid body is either a part of that body's
  // body or (a trigger beside solid parts) has its own body that follows its transform.
  struct ColliderEntry {
    // Read at every step (kept together at the front).
    Collider* collider = nullptr;  // nullptr: a free slot
    int rigid = -1;                // the rigid entry it is attached to; -1: none
    int link = -1;                 // its object among the rigid entry's links; -1: the rigid body's own
    bool attached = false;         // `rigid` was found for the hierarchy as it is now
    bool part = false;             // one of the shapes of the rigid entry's body
    bool built = false;            // its body (or its part of one) reflects the fields below
    bool kinematic = false;        // its own body has been moved by its transform
    bool trigger = false;
    Collider::ShapeInputs inputs{};
    Vec3 center{0.0f};
    Vec3 scale{1.0f};
    uint32_t shapeVersion = 0;  // the collider's shape version the fields above were recorded at
    uint64_t chain = kUnseen;   // own body: the pose versions of its transform and those above, as synced last
    // Read when it moves or is made again.
    BodyId body{};  // its own body; invalid while a part
    int layer = 0;
    uint64_t tree = 0;    // own body: its object tree, as sent last
    Vec3 position{0.0f};  // own body: object pose sent last; part: pose in the rigid body's frame
    Quat rotation = kIdentity;
    Vec3 shapeOffset{0.0f};  // part: its shape's place in the collider's frame, as built
    Quat shapeRotation = kIdentity;
  };
  // An object between a rigid body's object and one of its colliders (the collider's own among
  // them), with the pose version of its transform it was last placed from: what the sync reads at
  // every step to tell whether it moved.
  struct Link {
    const Transform* transform = nullptr;
    int parent = -1;  // the link above it; -1: the rigid body's object
    uint32_t version = 0;
    bool placed = false;  // placed since the links were made
    bool moved = false;   // placed anew in the last sync
  };
  // Where a link sits relative to the rigid body's object as of the last sync, apart from the
  // links so that a step in which nothing moved does not read it. Computed from local poses
  // alone, so it keeps its precision however far the body is from the origin.
  struct LinkPose {
    Vec3 position{0.0f};  // [m] in the rigid body's frame, before the rigid body's own scale
    Quat rotation = kIdentity;
    Vec3 scale{1.0f};  // relative to the rigid body's object
  };
  struct RigidEntry {
    Rigidbody* rigidbody = nullptr;  // nullptr: a free slot
    BodyId body{};                   // invalid while it has no parts
    std::vector<int> members;        // collider entries attached to it
    std::vector<int> parts;          // collider entries shaping the body, in the body's shape order
    std::vector<Link> links;         // parents before children
    std::vector<LinkPose> poses;     // by link
    bool linksStale = true;          // members changed since the links were made
    uint64_t linksReparents = 0;     // the world's re-parent count when they were made
    bool dirty = true;               // parts must be chosen and the body made again
    float mass = 0.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool useGravity = true;
    bool isKinematic = false;
    int layer = 0;
    uint64_t tree = 0;
    Vec3 position{0.0f};  // object pose sent or read back last
    Quat rotation = kIdentity;
    Vec3 scale{1.0f};          // the object's lossy scale, as of the last sync
    uint64_t chain = kUnseen;  // the pose versions of its transform and those above, as synced last
    Vec3 worldPosition{0.0f};  // the object's world pose, as of the last sync
    Quat worldRotation = kIdentity;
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
  // Finds the rigid entry the collider hangs below and joins it.
  void Attach(int slot);
  void SyncRigid(int slot);
  // Moves the parts whose pose in the body changed; false when the body cannot move its shapes.
  bool MoveParts(RigidEntry& r);
  // The members with bodies of their own follow the rigid body's object at `position`, `rotation`.
  void MoveOwnMembers(RigidEntry& r, Vec3 position, Quat rotation);
  void BuildLinks(RigidEntry& r);
  int LinkOf(RigidEntry& r, const Transform& t);
  // Places the links whose transforms (or parents) moved; false when none did.
  bool PlaceLinks(RigidEntry& r) const;
  // A member's pose in its rigid body's frame, and its lossy scale.
  void MemberPose(const RigidEntry& r, const ColliderEntry& e, Vec3& position, Quat& rotation) const;
  Vec3 MemberScale(const RigidEntry& r, const ColliderEntry& e) const;
  void BuildOwn(int slot, Vec3 position, Quat rotation, Vec3 scale);
  // Sends an own body its object's layer and pose.
  void FollowOwn(ColliderEntry& entry, Vec3 position, Quat rotation);
  // Makes the body again from its members, at `position`, `rotation`, with the members placed as
  // the links were last placed.
  void RebuildRigid(int slot, Vec3 position, Quat rotation);
  void ReleaseOwnBody(ColliderEntry& entry);
  // Gives bodies whose objects moved to another object tree their new tree.
  void RetagTrees();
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
  // Whether a registered collider or rigid body still takes part: OnEnable and OnDisable keep
  // the registrations, so only destruction (whose OnDisable comes at the end of the frame) needs
  // a look, and the hierarchy need not be walked.
  static bool StillEnabled(const Behaviour& b) { return !b.IsDestroying() && b.enabled(); }

  void DeliverEvents();

  PhysicsSystem& owner;
  std::vector<ColliderEntry> colliders;
  // By collider slot: 1 while the collider rides on a rigid entry found for the hierarchy as it
  // is. The sync leaves those to their rigid entries without reading their entries twice.
  std::vector<uint8_t> riding;
  std::vector<int> freeColliders;
  std::vector<RigidEntry> rigids;
  std::vector<int> freeRigids;
  std::vector<Owner> owners;
  std::vector<Shape> shapes;           // scratch for compound bodies
  std::vector<ShapePose> movedShapes;  // scratch for parts that moved within their body
  std::vector<BodyId> overlaps;        // scratch for sphere overlaps
  std::vector<PreStepHook> preStep;
  bool structureChanged = false;  // something was enabled or dropped since the last sync
  bool syncing = false;           // inside Sync
  bool attachmentsDirty = false;  // colliders must find their rigid bodies again
  uint64_t seenReparents = 0;     // the world's re-parent count at the last sync
};

}  // namespace engine
