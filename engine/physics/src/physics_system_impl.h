#pragma once
// The bookkeeping of PhysicsSystem, shared with the scene queries (physics.cpp).
#include <cstdint>
#include <vector>

#include "engine/physics/body_def.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"

namespace engine {

struct PhysicsSystem::Impl {
  // One enabled collider. A collider attached to a rigid body is either a part of that body's
  // body or (a trigger beside solid parts) has its own body that follows its transform.
  struct ColliderEntry {
    // Read by the steps that look at it (kept together at the front).
    Collider* collider = nullptr;  // nullptr: a free slot
    GameObject* object = nullptr;  // the collider's, whose layer an own body follows
    int rigid = -1;                // the rigid entry it is attached to; -1: none
    int link = -1;                 // its object among the rigid entry's links; -1: the rigid body's own
    uint32_t watch = 0;            // standing alone: the watch on its transform; 0: none
    bool attached = false;         // `rigid` was found for the hierarchy as it is now
    bool part = false;             // one of the shapes of the rigid entry's body
    bool built = false;            // its body (or its part of one) reflects the fields below
    bool kinematic = false;        // its own body has been moved by its transform
    bool trigger = false;
    bool queued = false;    // in `dirtyColliders`
    bool moved = true;      // standing alone: its transform (or one above) moved since the last sync
    bool reshaped = false;  // a shape field was written since the last sync
    int layer = 0;
    Collider::ShapeInputs inputs{};
    Vec3 center{0.0f};
    Vec3 scale{1.0f};
    // Read when it moves or is made again.
    BodyId body{};        // its own body; invalid while a part
    uint64_t tree = 0;    // own body: its object tree, as sent last
    Vec3 position{0.0f};  // own body: object pose sent last; part: pose in the rigid body's frame
    Quat rotation = kIdentity;
    Vec3 shapeOffset{0.0f};  // part: its shape's place in the collider's frame, as built
    Quat shapeRotation = kIdentity;
  };
  // An object between a rigid body's object and one of its colliders (the collider's own among
  // them), watched for writes of its own pose.
  struct Link {
    uint32_t watch = 0;   // the watch on its transform
    int parent = -1;      // the link above it; -1: the rigid body's object
    bool placed = false;  // placed since the links were made
    bool dirty = true;    // its transform was written since it was placed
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
  // Starts a cache line, so the per-step look at an entry reads one line.
  struct alignas(64) RigidEntry {
    // Read at every step while it has a body (kept together in the first line).
    Rigidbody* rigidbody = nullptr;  // nullptr: a free slot
    GameObject* object = nullptr;    // the rigid body's
    BodyId body{};                   // invalid while it has no parts
    float mass = 0.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    Vec3 velocity{0.0f};  // before the current step [m/s]
    int layer = 0;
    bool useGravity = true;
    bool isKinematic = false;
    bool dynamic = false;     // its body is dynamic (a mesh body stays kinematic whatever is asked)
    bool queued = false;      // in `dirtyRigids`
    bool moved = true;        // its transform (or one above) moved since the last sync
    bool linksMoved = false;  // a link's transform was written since the last sync
    bool reshaped = false;    // a member's shape field was written since the last sync
    bool dirty = true;        // parts must be chosen and the body made again
    bool linksStale = true;   // members changed since the links were made
    uint32_t watch = 0;       // the watch on its transform while it has members or a body; 0: none
    int ownBodies = 0;        // members beside its parts with bodies of their own
    // Read when it moves or is made again.
    std::vector<int> members;     // collider entries attached to it
    std::vector<int> parts;       // collider entries shaping the body, in the body's shape order
    std::vector<Link> links;      // parents before children
    std::vector<LinkPose> poses;  // by link
    uint64_t linksReparents = 0;  // the world's re-parent count when they were made
    uint64_t tree = 0;
    Vec3 position{0.0f};  // object pose sent or read back last
    Quat rotation = kIdentity;
    Vec3 scale{1.0f};          // the object's lossy scale, as of the last sync
    Vec3 worldPosition{0.0f};  // the object's world pose, as of the last sync
    Quat worldRotation = kIdentity;
  };
  // What a body belongs to, by body index.
  struct Owner {
    BodyId id{};
    int collider = -1;
    int rigid = -1;
  };
  // What depends on a watched transform.
  struct Dependent {
    enum class Kind : uint8_t { Rigid, Collider, Link };
    Kind kind;
    int slot;       // rigid or collider entry
    int link = -1;  // Link: its index among the rigid entry's links
    bool operator==(const Dependent&) const = default;
  };
  // A transform the sync keeps copies from, by watch key - 1.
  struct WatchEntry {
    Transform* transform = nullptr;  // nullptr: a free key, or its transform was destroyed
    std::vector<Dependent> dependents;
  };
  // A collider or rigid body that Destroy marked, dropped at the next sync.
  struct Doomed {
    int slot;
    ObjectId id;
  };
  struct PreStepHook {
    void* self;
    PreStepFn fn;
  };

  Impl(PhysicsSystem& system) : owner(system) {}

  // Brings every body in line with its components: structure, shapes, settings, poses. Only
  // what was marked since the last sync is looked at, with the settings of rigid bodies (plain
  // fields) and the layers of bodies (a plain field of the object) compared at every step.
  void Sync();
  void SyncCollider(int slot);
  // Finds the rigid entry the collider hangs below and joins it.
  void Attach(int slot);
  void SyncRigid(int slot);
  // Moves the parts whose pose in the body changed; false when the body cannot move its shapes.
  bool MoveParts(RigidEntry& r);
  // The members with bodies of their own follow the rigid body's object at `position`, `rotation`.
  void MoveOwnMembers(RigidEntry& r, Vec3 position, Quat rotation);
  void BuildLinks(int slot);
  int LinkOf(int slot, const Transform& t);
  // Places the links whose transforms (or parents) moved; false when none did.
  bool PlaceLinks(RigidEntry& r);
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
  // Lists the rigid entries with bodies again if one was made or dropped.
  void ListBodied();
  // Gives bodies whose objects moved to another object tree their new tree.
  void RetagTrees();
  void DropCollider(int slot);
  void DropRigid(int slot);
  void SetOwner(BodyId body, int collider, int rigid);
  void Record(ColliderEntry& entry, const Collider& collider, Vec3 scale) const;
  bool ShapeChanged(const ColliderEntry& entry, const Collider& collider, Vec3 scale) const;

  // The watch of `dependent` on `t` (a key shared by all that depend on t), made with parents
  // unless the dependent is a link; returns its key.
  uint32_t Watch(Transform& t, Dependent dependent);
  void Unwatch(uint32_t& key, Dependent dependent);
  static bool WithParents(const WatchEntry& w);
  // The transform watched under `key`, nullptr once destroyed.
  const Transform* WatchedTransform(uint32_t key) const { return watched[key - 1].transform; }
  void Moved(uint32_t key);
  void Gone(uint32_t key);
  // The rigid entry watches its transform while it has members or a body.
  void RefreshRigidWatch(int slot);
  void QueueRigid(int slot);
  void QueueCollider(int slot);
  // Every entry is looked at in the next sync (after a re-parent).
  void QueueAll();

  // The live collider entry behind `body` nearest `point`, or -1 (the body is then left out of
  // queries until the next sync).
  int Resolve(BodyId body, Vec3 point);
  // Writes the live colliders of `body` that reach within `radius` of `center` to `out` from
  // `written` on; returns the new count.
  size_t CollidersNear(BodyId body, Vec3 center, float radius, std::span<Collider*> out, size_t written);
  Rigidbody* RigidOf(const ColliderEntry& entry) const;
  static bool Live(const Behaviour* b);
  // Whether a registered collider or rigid body still takes part: OnEnable and OnDisable keep
  // the registrations and Destroy marks it for the next sync, so only destruction (whose
  // OnDisable comes at the end of the frame) needs a look, and the hierarchy need not be walked.
  static bool StillEnabled(const Behaviour& b) { return !b.IsDestroying() && b.enabled(); }

  void DeliverEvents();

  PhysicsSystem& owner;
  std::vector<ColliderEntry> colliders;
  // By collider slot: 1 while the collider rides on a rigid entry found for the hierarchy as it
  // is; the per-step look at the colliders standing alone skips the others without reading them.
  std::vector<uint8_t> riding;
  std::vector<int> freeColliders;
  std::vector<RigidEntry> rigids;
  std::vector<int> freeRigids;
  std::vector<Owner> owners;
  std::vector<WatchEntry> watched;  // by key - 1
  std::vector<uint32_t> freeWatches;
  std::vector<int> bodied;          // rigid entries with a body, compared at every step
  bool bodiedStale = true;          // a rigid entry's body was made or dropped since `bodied` was listed
  std::vector<int> dirtyRigids;     // rigid entries marked since the last sync
  std::vector<int> dirtyColliders;  // colliders standing alone marked since the last sync
  std::vector<int> newColliders;    // registered since the last sync: they look for their rigid body
  std::vector<int> openColliders;   // colliders with open fields, compared at every step
  std::vector<Doomed> doomedColliders;
  std::vector<Doomed> doomedRigids;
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
