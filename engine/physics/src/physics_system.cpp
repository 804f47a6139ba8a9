/*
 * Keeps the colliders and rigid bodies of a World's objects in step with the bodies of its
 * PhysicsWorld, and turns contact events into behaviour callbacks. Components register into slot
 * tables; transform watches and change notices then mark entries and queue them, without touching
 * a body. Step runs the pre-step hooks, lets Sync work off the queues, advances the simulation,
 * writes the moved poses back to the transforms and delivers the events, in that order. A collider
 * below a rigid body rides on it, as a part of its shape or as a trigger with a body of its own; a
 * lone collider has its own body. The `owners` table, indexed by body, leads from a body back to
 * its collider or rigid entry and is checked against the full id, since indices are reused.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/core/callback_guard.h"
#include "engine/core/world.h"
#include "engine/core/world_systems.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "physics_system_impl.h"

namespace engine {
namespace {

// A free slot of `entries`, or a new one at the end.
template <class Entry>
int TakeSlot(std::vector<Entry>& entries, std::vector<int>& free) {
  // A reused slot still holds what its last user left, so the caller must overwrite it. A new slot
  // may move the whole vector, which ends any reference into it.
  if (free.empty()) {
    entries.emplace_back();
    return static_cast<int>(entries.size()) - 1;
  }
  const int slot = free.back();
  free.pop_back();
  return slot;
}

// The slot fills the high half and the generation the low half: slot 3 with generation 7 gives
// 0x0000000300000007. A later object in the same slot thus gets another value.
uint64_t Pack(ObjectId id) { return (static_cast<uint64_t>(id.slot) << 32) | id.generation; }

// The tree of bodies an object's body belongs to: its hierarchy's root, so a soldier's triggers
// never pair with its own parts.
uint64_t TreeOf(Transform& t) { return Pack(t.Root().Owner().Id()); }

// Both rotations must be unit quaternions. The absolute value is there because q and -q are the
// same turn; the limit lets through a difference of about 0.05 degrees. Callers compare with the
// pose last sent, not last seen, so a slow drift adds up until it is sent.
bool SamePose(Vec3 a, Quat qa, Vec3 b, Quat qb) {
  constexpr float kDistance = 1e-5f;  // [m]
  return glm::dot(a - b, a - b) <= kDistance * kDistance && std::abs(glm::dot(qa, qb)) >= 1.0f - 1e-7f;
}

// Calls `fn(behaviour)` for the behaviours of `object` that override `bit`, enabled or not,
// while the object is active; those added during the walk wait for the next event.
template <class Fn>
void ForReceivers(GameObject& object, uint32_t bit, Fn&& fn) {
  const auto& components = object.Components();
  // Walks by index because a callback may add or remove components. `n` keeps out those added at
  // the end, and the second bound ends the walk if the list has shrunk.
  for (size_t i = 0, n = components.size(); i < n && i < components.size(); ++i) {
    // Asked again before every component, since the callback just made may have switched off or
    // destroyed the object.
    if (!object.activeInHierarchy() || object.IsDestroying()) return;
    auto* b = dynamic_cast<Behaviour*>(components[i].get());
    if (b != nullptr && (b->Callbacks() & bit) != 0 && !b->IsDestroying()) fn(*b);
  }
}

}  // namespace

// ---------------------------------------------------------------- lifetime

PhysicsSystem::PhysicsSystem(World& world) : world_(&world), impl(std::make_unique<Impl>(*this)) {
  WorldSystems<PhysicsSystem>::Add(world, *this, "PhysicsSystem");
  physics.SetLayerName(0, "Default");
  impl->colliders.reserve(256);
  impl->riding.reserve(256);
  impl->rigids.reserve(64);
  impl->owners.reserve(256);
  impl->watched.reserve(256);
  impl->dirtyRigids.reserve(64);
  impl->dirtyColliders.reserve(64);
  impl->movedShapes.reserve(16);
  // `this` is the key under which the destructor takes the hook away again.
  world.AddHook(LoopPhase::Physics, this,
                [](void* self, World& w) { static_cast<PhysicsSystem*>(self)->Step(w.time.fixedDeltaTime); });
  // The watcher gets the Impl, not the system, as its `self`. The keys it hands back are those
  // that Impl::Watch gave to the transforms.
  world.SetTransformWatcher({.self = impl.get(),
                             .moved = [](void* self, uint32_t key) { static_cast<Impl*>(self)->Moved(key); },
                             .gone = [](void* self, uint32_t key) { static_cast<Impl*>(self)->Gone(key); }});
}

PhysicsSystem::~PhysicsSystem() {
  // The hook and the watcher go first, so the world cannot call into the tables while they are
  // being taken apart.
  world_->RemoveHooks(this);
  world_->SetTransformWatcher({});
  for (Impl::WatchEntry& w : impl->watched) {
    // Key 0 means unwatched. Transforms can outlive the system and must not keep a key into its
    // table.
    if (w.transform != nullptr) w.transform->Watch(0, false);
  }
  for (auto& entry : impl->colliders) {
    if (entry.collider != nullptr) {
      // With `system` null, a component that outlives this system can register with another one,
      // and an Unregister here does nothing.
      entry.collider->system = nullptr;
      entry.collider->slot = -1;
    }
  }
  for (auto& entry : impl->rigids) {
    if (entry.rigidbody != nullptr) {
      entry.rigidbody->system = nullptr;
      entry.rigidbody->slot = -1;
    }
  }
  WorldSystems<PhysicsSystem>::Remove(*this);
}

PhysicsSystem* PhysicsSystem::Current() { return WorldSystems<PhysicsSystem>::Current(); }

PhysicsSystem* PhysicsSystem::Of(const World& world) { return WorldSystems<PhysicsSystem>::Of(world); }

// `self` is passed back to `fn` at each step and is also the key for removal, which takes out all
// hooks of that `self` at once.
void PhysicsSystem::AddPreStepHook(void* self, PreStepFn fn) { impl->preStep.push_back({self, fn}); }

void PhysicsSystem::RemovePreStepHooks(void* self) {
  std::erase_if(impl->preStep, [self](const Impl::PreStepHook& h) { return h.self == self; });
}

// ---------------------------------------------------------------- registration

void PhysicsSystem::Register(Collider& collider) {
  // Registering twice changes nothing; registering from another system leaves that one first, so a
  // component is in one system at a time.
  if (collider.system == this) return;
  if (collider.system != nullptr) collider.system->Unregister(collider);
  const int slot = TakeSlot(impl->colliders, impl->freeColliders);
  impl->colliders[slot] = Impl::ColliderEntry{.collider = &collider, .object = &collider.gameObject()};
  // `riding` runs parallel to `colliders`, one mark per slot, and lets Sync pass over riding
  // colliders without opening their entries.
  impl->riding.resize(impl->colliders.size());
  impl->riding[slot] = 0;
  // Room for every entry to be marked in one step, made now rather than in a step.
  impl->dirtyColliders.reserve(impl->colliders.size());
  collider.system = this;
  collider.slot = slot;
  // No body is made yet. The next Sync attaches the collider, when it is known which rigid body it
  // hangs below, and builds its body or shape then.
  impl->newColliders.push_back(slot);
  if (collider.openFields) impl->openColliders.push_back(slot);
  impl->structureChanged = true;
}

void PhysicsSystem::Unregister(Collider& collider) {
  if (collider.system != this) return;
  impl->DropCollider(collider.slot);
}

void PhysicsSystem::Register(Rigidbody& body) {
  if (body.system == this) return;
  if (body.system != nullptr) body.system->Unregister(body);
  const int slot = TakeSlot(impl->rigids, impl->freeRigids);
  Impl::RigidEntry& entry = impl->rigids[slot];
  // Clears what the slot's last user left, as DropRigid does not reset the whole entry.
  entry = Impl::RigidEntry{};
  entry.rigidbody = &body;
  entry.object = &body.gameObject();
  entry.members.reserve(8);
  entry.parts.reserve(8);
  entry.links.reserve(16);
  entry.poses.reserve(16);
  impl->dirtyRigids.reserve(impl->rigids.size());
  impl->bodied.reserve(impl->rigids.size());
  body.system = this;
  body.slot = slot;
  // Colliders below it now ride on it.
  impl->attachmentsDirty = true;
  impl->structureChanged = true;
}

void PhysicsSystem::Unregister(Rigidbody& body) {
  if (body.system != this) return;
  // Destroys the body at once, while its colliders wait for the next Sync to find a new place.
  impl->DropRigid(body.slot);
}

// Marks only. The values are compared in the next Sync, so several changes between two steps cost
// at most one rebuild, and a change that is undone again costs none.
void PhysicsSystem::ShapeChanged(const Collider& collider) {
  if (collider.system != this) return;
  Impl::ColliderEntry& entry = impl->colliders[collider.slot];
  entry.reshaped = true;
  if (entry.rigid >= 0) {
    // The rigid entry is marked too, because SyncRigid compares its members only when it has a
    // reason to.
    impl->rigids[entry.rigid].reshaped = true;
    impl->QueueRigid(entry.rigid);
  } else {
    impl->QueueCollider(collider.slot);
  }
}

void PhysicsSystem::DestroyRequested(const Collider& collider) {
  // The id goes along with the slot so that Sync can tell whether the slot still belongs to this
  // component. Until then Resolve passes over a collider that is being destroyed.
  if (collider.system == this) impl->doomedColliders.push_back({collider.slot, collider.Id()});
}

void PhysicsSystem::DestroyRequested(const Rigidbody& body) {
  if (body.system == this) impl->doomedRigids.push_back({body.slot, body.Id()});
}

BodyId PhysicsSystem::BodyOf(const Rigidbody& body) {
  if (body.system != this) return {};
  // A rigid body registered since the last step has no body yet; syncing first gives it one. The
  // id is still invalid when the rigid body has no colliders.
  FlushPending();
  return impl->rigids[body.slot].body;
}

void PhysicsSystem::MovedByBody(Rigidbody& body, Vec3 position, Quat rotation) {
  const BodyId id = BodyOf(body);
  if (!physics.IsValid(id)) return;
  physics.SetTransform(id, position, rotation);
  Impl::RigidEntry& entry = impl->rigids[body.slot];
  // Stores the pose as the transform reads it, not as it was passed in, because SyncRigid compares
  // with such a reading. When both agree, the next Sync does not send the pose a second time.
  entry.position = body.transform().Position();
  entry.rotation = body.transform().Rotation();
}

void PhysicsSystem::FlushPending() {
  // Only a structural change, such as a component added or dropped, causes a sync here. Plain
  // moves and shape changes wait for the next Step.
  if (impl->structureChanged) impl->Sync();
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::Step(float dt) {
  // By index and with the size read anew, as a hook may add another and so move the vector.
  for (size_t i = 0; i < impl->preStep.size(); ++i) impl->preStep[i].fn(impl->preStep[i].self, dt);
  // Comes after the hooks, so that what they write to transforms and fields takes part in this
  // very step.
  impl->Sync();
  physics.Step(dt);
  for (BodyId id : physics.MovedBodies()) {
    // A body index can be reused after its body is gone; comparing the full id keeps a stale owner
    // from being moved.
    if (id.index >= impl->owners.size() || impl->owners[id.index].id != id) continue;
    const int slot = impl->owners[id.index].rigid;
    // A collider's own body follows its transform, so its pose is not written back.
    if (slot < 0) continue;
    Impl::RigidEntry& entry = impl->rigids[slot];
    Transform& t = entry.rigidbody->transform();
    const BodyPose pose = physics.GetTransform(id);
    t.SetPositionAndRotation(pose.position, pose.rotation);
    // Writing the transform marks the entry as moved, just as a write from game code would.
    // Reading the pose back, with whatever rounding the parents' transforms add, lets the next
    // SyncRigid see that nothing else moved it; otherwise it would set the body's transform over
    // and over.
    entry.position = t.Position();
    entry.rotation = t.Rotation();
  }
  // Runs after all poses are written, so a callback sees every object where this step left it.
  impl->DeliverEvents();
}

bool PhysicsSystem::Impl::Live(const Behaviour* b) {
  return b != nullptr && !b->IsDestroying() && b->isActiveAndEnabled();
}

// Null for a collider that stands alone. The pointer can be to a rigid body whose destruction has
// been asked for but not yet synced.
Rigidbody* PhysicsSystem::Impl::RigidOf(const ColliderEntry& entry) const {
  return entry.rigid >= 0 ? rigids[entry.rigid].rigidbody : nullptr;
}

// ---------------------------------------------------------------- watches and marks

// A transform is watched with its parents unless only links depend on it: their poses are
// relative to their rigid body, so only their own writes move them.
bool PhysicsSystem::Impl::WithParents(const WatchEntry& w) {
  return std::any_of(w.dependents.begin(), w.dependents.end(),
                     [](const Dependent& d) { return d.kind != Dependent::Kind::Link; });
}

// Finds or makes the single entry for a transform and adds the dependent to it, so a collider, a
// rigid body and links can share one. Keys are the index plus one, with 0 for none: the first
// entry made gets key 1 and is watched[0].
uint32_t PhysicsSystem::Impl::Watch(Transform& t, Dependent dependent) {
  uint32_t key = t.WatchKey();
  if (key == 0) {
    if (freeWatches.empty()) {
      watched.emplace_back();
      key = static_cast<uint32_t>(watched.size());
    } else {
      key = freeWatches.back();
      freeWatches.pop_back();
    }
    watched[key - 1].transform = &t;
  }
  WatchEntry& w = watched[key - 1];
  w.dependents.push_back(dependent);
  // Set again for an entry that already existed, as the new dependent may be the first that needs
  // the parents watched too.
  t.Watch(key, WithParents(w));
  return key;
}

// Must be given the same dependent as Watch was, or it stays in the list. The key is zeroed
// through the reference, so a second call does nothing.
void PhysicsSystem::Impl::Unwatch(uint32_t& key, Dependent dependent) {
  if (key == 0) return;
  WatchEntry& w = watched[key - 1];
  if (auto it = std::find(w.dependents.begin(), w.dependents.end(), dependent); it != w.dependents.end()) {
    w.dependents.erase(it);
  }
  // The transform is null once Gone was called. Otherwise it is either let go or, when only links
  // are left, watched without its parents.
  if (w.transform != nullptr) w.transform->Watch(w.dependents.empty() ? 0 : key, WithParents(w));
  if (w.dependents.empty()) {
    w.transform = nullptr;
    // The key is free for reuse only after the last dependent has left, so no holder can find
    // another transform behind its key.
    freeWatches.push_back(key);
  }
  key = 0;
}

// Called when a watched transform moves, perhaps many times between two steps. It only sets marks
// and queues slots; the pose is read once, in the next Sync. The marking must not add or remove
// dependents, as their list is being walked.
void PhysicsSystem::Impl::Moved(uint32_t key) {
  for (const Dependent& d : watched[key - 1].dependents) {
    switch (d.kind) {
      case Dependent::Kind::Rigid:
        rigids[d.slot].moved = true;
        QueueRigid(d.slot);
        break;
      case Dependent::Kind::Collider:
        colliders[d.slot].moved = true;
        QueueCollider(d.slot);
        break;
      case Dependent::Kind::Link:
        // Marks just this link. PlaceLinks carries the change on to the links below it.
        rigids[d.slot].links[static_cast<size_t>(d.link)].dirty = true;
        rigids[d.slot].linksMoved = true;
        QueueRigid(d.slot);
        break;
    }
  }
}

void PhysicsSystem::Impl::Gone(uint32_t key) {
  // What depended on it is dropped or rebuilt before it is read again; the key stays taken
  // until the last dependent lets go.
  WatchEntry& w = watched[key - 1];
  // A null transform keeps Unwatch from calling into an object that is gone.
  w.transform = nullptr;
  for (const Dependent& d : w.dependents) {
    // Makes SyncRigid build the links anew before PlaceLinks would follow the null transform.
    if (d.kind == Dependent::Kind::Link) rigids[d.slot].linksStale = true;
  }
}

void PhysicsSystem::Impl::RefreshRigidWatch(int slot) {
  RigidEntry& r = rigids[slot];
  // A rigid body without members and without a body has nothing that depends on its pose, so its
  // transform goes unwatched.
  const bool wanted = !r.members.empty() || owner.physics.IsValid(r.body);
  if (wanted && r.watch == 0) {
    r.watch = Watch(r.rigidbody->transform(), {Dependent::Kind::Rigid, slot});
    // Moves made while it was unwatched were not reported, so the first sync has to read the pose.
    r.moved = true;
    QueueRigid(slot);
  } else if (!wanted && r.watch != 0) {
    Unwatch(r.watch, {Dependent::Kind::Rigid, slot});
  }
}

void PhysicsSystem::Impl::QueueRigid(int slot) {
  RigidEntry& r = rigids[slot];
  // One flag per entry keeps a slot from being queued twice. Sync clears it before it handles the
  // slot, so an entry marked during its own sync is appended and handled again in the same pass.
  if (r.queued) return;
  r.queued = true;
  dirtyRigids.push_back(slot);
}

void PhysicsSystem::Impl::QueueCollider(int slot) {
  ColliderEntry& e = colliders[slot];
  if (e.queued) return;
  e.queued = true;
  dirtyColliders.push_back(slot);
}

// A change of parents is known only as a count, not by object, so every entry is taken as moved.
// The comparisons in the syncs then drop those whose pose and shape are still the same.
void PhysicsSystem::Impl::QueueAll() {
  for (size_t i = 0; i < rigids.size(); ++i) {
    RigidEntry& r = rigids[i];
    if (r.rigidbody == nullptr) continue;
    r.moved = true;
    r.linksStale = true;
    QueueRigid(static_cast<int>(i));
  }
  for (size_t i = 0; i < colliders.size(); ++i) {
    if (colliders[i].collider == nullptr) continue;
    colliders[i].moved = true;
    QueueCollider(static_cast<int>(i));
  }
}

// ---------------------------------------------------------------- the sync

void PhysicsSystem::Impl::Sync() {
  // Tells DropCollider that a rigid body it changes will still be rebuilt in this pass.
  syncing = true;
  // Cleared at the start, not the end, so that a drop made during this sync leaves the flag set
  // for the next one.
  structureChanged = false;
  const uint64_t reparents = owner.world().ReparentCount();
  const bool reparented = reparents != seenReparents;
  if (reparented) {
    // A new parent may carry colliders onto another rigid body; links hang differently.
    seenReparents = reparents;
    attachmentsDirty = true;
    QueueAll();
  }
  // What Destroy marked since the last sync goes now (its slot may have been freed, and taken
  // again, by an OnDisable in between).
  for (const Doomed& d : doomedRigids) {
    if (Rigidbody* rb = rigids[d.slot].rigidbody; rb != nullptr && rb->Id() == d.id) DropRigid(d.slot);
  }
  doomedRigids.clear();
  // Colliders go after the rigid bodies. When a whole object is destroyed its colliders are by
  // then detached, and dropping them does not rebuild a body that is going anyway.
  for (const Doomed& d : doomedColliders) {
    if (Collider* c = colliders[d.slot].collider; c != nullptr && c->Id() == d.id) DropCollider(d.slot);
  }
  doomedColliders.clear();
  if (attachmentsDirty) {
    for (size_t i = 0; i < colliders.size(); ++i) {
      if (colliders[i].collider != nullptr) Attach(static_cast<int>(i));
    }
    // Comes after all colliders are attached, since a rigid body's need for a watch depends on its
    // final list of members.
    for (size_t i = 0; i < rigids.size(); ++i) {
      if (rigids[i].rigidbody != nullptr) RefreshRigidWatch(static_cast<int>(i));
    }
  } else {
    for (int slot : newColliders) {
      // The slot may have been freed since it was listed, or listed twice after reuse; `attached`
      // keeps it from being attached twice.
      if (colliders[slot].collider != nullptr && !colliders[slot].attached) Attach(slot);
    }
  }
  newColliders.clear();
  // Cleared only now, because dropping rigid bodies above may have set it, and the pass just made
  // has dealt with that.
  attachmentsDirty = false;
  // Plain fields, compared at every step: a rigid body's settings and the layers of bodies.
  PhysicsWorld& world = owner.physics;
  ListBodied();
  for (int slot : bodied) {
    RigidEntry& r = rigids[slot];
    const Rigidbody& rb = *r.rigidbody;
    if (r.mass != rb.mass || r.drag != rb.drag || r.angularDrag != rb.angularDrag || r.useGravity != rb.useGravity ||
        r.isKinematic != rb.isKinematic || r.layer != r.object->layer) {
      // Only queues. SyncRigid compares the fields again and decides which need a rebuild and
      // which can be set on the living body.
      QueueRigid(slot);
    }
  }
  for (size_t i = 0; i < colliders.size(); ++i) {
    if (riding[i] != 0) continue;
    ColliderEntry& e = colliders[i];
    // A layer change alone costs no rebuild: SyncCollider goes on to FollowOwn, which sets the
    // layer.
    if (e.collider != nullptr && e.built && e.layer != e.object->layer) QueueCollider(static_cast<int>(i));
  }
  for (size_t i = 0; i < openColliders.size();) {
    const int slot = openColliders[i];
    ColliderEntry& e = colliders[slot];
    if (e.collider == nullptr || !e.collider->openFields) {
      // Removes by moving the last element here. `i` stays where it is, so the element moved in is
      // looked at next.
      openColliders[i] = openColliders.back();
      openColliders.pop_back();
      continue;
    }
    // While `openFields` holds, the collider counts as reshaped at every sync. ShapeChanged then
    // compares the values, so an unchanged one is not rebuilt.
    e.reshaped = true;
    if (e.rigid >= 0) {
      rigids[e.rigid].reshaped = true;
      QueueRigid(e.rigid);
    } else {
      QueueCollider(slot);
    }
    ++i;
  }
  // Marked entries; a sync may mark more (a collider dropped from a rigid entry marks it).
  for (size_t i = 0; i < dirtyColliders.size(); ++i) {
    const int slot = dirtyColliders[i];
    // Cleared before the call so that SyncCollider can queue the slot again.
    colliders[slot].queued = false;
    if (colliders[slot].collider != nullptr) SyncCollider(slot);
  }
  dirtyColliders.clear();
  // Rigid bodies are handled after the colliders: a collider that was switched off has by now left
  // its rigid body and marked it, so one rebuild covers all such changes.
  for (size_t i = 0; i < dirtyRigids.size(); ++i) {
    const int slot = dirtyRigids[i];
    RigidEntry& r = rigids[slot];
    r.queued = false;
    // A rigid body without colliders (a soldier's near-miss body while its sphere is off) has
    // nothing to send until one joins it, which marks it for the next sync.
    if (r.rigidbody == nullptr) continue;
    if (!r.members.empty() || world.IsValid(r.body)) {
      SyncRigid(slot);
    } else {
      // Lets go of the transform of a rigid body that has lost its last collider.
      RefreshRigidWatch(slot);
    }
  }
  dirtyRigids.clear();
  // The velocities collisions report are those from before the step.
  ListBodied();
  for (int slot : bodied) {
    RigidEntry& r = rigids[slot];
    // Kept for DeliverEvents, which runs when the step has already changed the velocities.
    // Kinematic bodies count as standing still.
    r.velocity = r.dynamic ? world.GetLinearVelocity(r.body) : Vec3(0.0f);
  }
  // Waits until all bodies are built; those made in this sync carry the new tag already and are
  // passed over.
  if (reparented) RetagTrees();
  syncing = false;
}

void PhysicsSystem::Impl::ListBodied() {
  // The list is made again only after RebuildRigid or DropRigid has set `bodiedStale`, so a quiet
  // step does not scan all rigid entries.
  if (!bodiedStale) return;
  bodied.clear();
  for (size_t i = 0; i < rigids.size(); ++i) {
    if (rigids[i].rigidbody != nullptr && owner.physics.IsValid(rigids[i].body)) bodied.push_back(static_cast<int>(i));
  }
  bodiedStale = false;
}

// A new parent can change the root of a hierarchy without moving or rebuilding a body. The tag is
// worked out for each body that exists, and the world is told only where it differs.
void PhysicsSystem::Impl::RetagTrees() {
  PhysicsWorld& world = owner.physics;
  for (ColliderEntry& e : colliders) {
    if (e.collider == nullptr || !world.IsValid(e.body)) continue;
    const uint64_t tree = TreeOf(e.collider->transform());
    if (tree != e.tree) world.SetTree(e.body, tree);
    e.tree = tree;
  }
  for (RigidEntry& r : rigids) {
    if (r.rigidbody == nullptr || !world.IsValid(r.body)) continue;
    const uint64_t tree = TreeOf(r.rigidbody->transform());
    if (tree != r.tree) world.SetTree(r.body, tree);
    r.tree = tree;
  }
}

// Stores what the shape is built from, for ShapeChanged to compare with later. It must be called
// with the same scale that is given to LocalShape.
void PhysicsSystem::Impl::Record(ColliderEntry& entry, const Collider& collider, Vec3 scale) const {
  entry.inputs = collider.Inputs();
  entry.center = collider.center();
  entry.scale = scale;
  entry.trigger = collider.isTrigger();
  entry.reshaped = false;
  entry.built = true;
}

bool PhysicsSystem::Impl::ShapeChanged(const ColliderEntry& entry, const Collider& collider, Vec3 scale) const {
  // The scale is compared first and without a mark, since it can change through a parent that
  // knows nothing of the collider. The other inputs are compared only after a notice has set
  // `reshaped`.
  if (entry.scale != scale) return true;
  if (!entry.reshaped) return false;
  return !(entry.inputs == collider.Inputs()) || entry.center != collider.center() ||
         entry.trigger != collider.isTrigger();
}

void PhysicsSystem::Impl::SyncCollider(int slot) {
  ColliderEntry& entry = colliders[slot];
  Collider& c = *entry.collider;
  if (!StillEnabled(c)) {
    DropCollider(slot);
    return;
  }
  // For a riding collider only the check above matters here; its shape and pose are SyncRigid's
  // work.
  if (entry.rigid >= 0) return;
  const Transform& t = c.transform();
  // Nothing above it moved since the last sync: its pose and scale are as sent then.
  if (entry.built && !entry.moved && !ShapeChanged(entry, c, entry.scale)) {
    entry.reshaped = false;
    // The pose passed in is the one last sent, so this can change only the layer.
    FollowOwn(entry, entry.position, entry.rotation);
    return;
  }
  entry.moved = false;
  const Vec3 scale = t.LossyScale();
  // A new shape needs a new body. The old one is released first, and clearing `built` leads to
  // BuildOwn below.
  if (entry.built && ShapeChanged(entry, c, scale)) {
    ReleaseOwnBody(entry);
    entry.built = false;
  }
  entry.reshaped = false;
  if (!entry.built) {
    BuildOwn(slot, t.Position(), t.Rotation(), scale);
    return;
  }
  FollowOwn(entry, t.Position(), t.Rotation());
}

void PhysicsSystem::Impl::Attach(int slot) {
  ColliderEntry& entry = colliders[slot];
  Rigidbody* rb = entry.collider->attachedRigidbody();
  // A rigid body that is not registered with this system does not count, and the collider then
  // stands alone.
  const int rigid = rb != nullptr && rb->system == &owner ? rb->slot : -1;
  entry.attached = true;
  riding[slot] = rigid >= 0 ? 1 : 0;
  if (rigid < 0 && entry.watch == 0) {
    // Standing alone, it follows its own transform.
    entry.watch = Watch(entry.collider->transform(), {Dependent::Kind::Collider, slot});
    entry.moved = true;
    QueueCollider(slot);
  } else if (rigid >= 0 && entry.watch != 0) {
    // A riding collider is moved by its rigid body's watch and links, so a watch of its own would
    // only queue it for nothing.
    Unwatch(entry.watch, {Dependent::Kind::Collider, slot});
  }
  // Most calls can end here when Sync attaches all colliders again: the one above it is still the
  // same.
  if (rigid == entry.rigid) return;
  if (entry.rigid >= 0) {
    RigidEntry& from = rigids[entry.rigid];
    std::erase(from.members, slot);
    if (entry.part) {
      std::erase(from.parts, slot);
      // Only a part shaped the old body. A trigger with a body of its own leaves without a
      // rebuild.
      from.dirty = true;
    }
    from.linksStale = true;
    QueueRigid(entry.rigid);
  }
  // Whether it moves to another rigid body or stands alone, the body it had was made for the old
  // place. It is released here and built anew in the coming pass.
  ReleaseOwnBody(entry);
  entry.part = false;
  entry.built = false;
  entry.rigid = rigid;
  entry.link = -1;
  if (rigid >= 0) {
    rigids[rigid].members.push_back(slot);
    rigids[rigid].linksStale = true;
    rigids[rigid].dirty = true;
    // The first member makes the rigid body's transform worth watching.
    RefreshRigidWatch(rigid);
    QueueRigid(rigid);
  } else {
    QueueCollider(slot);
  }
}

int PhysicsSystem::Impl::LinkOf(int slot, const Transform& t) {
  const Transform* parent = t.Parent();
  // A member hangs below its rigid body's object; the null check only guards the walk.
  if (&t == &rigids[slot].rigidbody->transform() || parent == nullptr) return -1;
  // The parent is linked first, so a parent has a lower index than its children, which PlaceLinks
  // relies on. For a collider on C, below B, below the rigid body's object, B becomes link 0 with
  // parent -1 and C becomes link 1 with parent 0.
  const int above = LinkOf(slot, *parent);
  RigidEntry& r = rigids[slot];
  // Colliders on the same branch share their links; a transform already in the list is not added
  // again.
  for (size_t i = 0; i < r.links.size(); ++i) {
    if (WatchedTransform(r.links[i].watch) == &t) return static_cast<int>(i);
  }
  const int link = static_cast<int>(r.links.size());
  // The links' poses are relative to the rigid body: only their own writes move them.
  const uint32_t watch = Watch(const_cast<Transform&>(t), {Dependent::Kind::Link, slot, link});
  r.links.push_back({.watch = watch, .parent = above});
  r.poses.emplace_back();
  return link;
}

void PhysicsSystem::Impl::BuildLinks(int slot) {
  RigidEntry& r = rigids[slot];
  // Each watch is released under the index it was made with, so this has to happen before the list
  // is cleared.
  for (size_t i = 0; i < r.links.size(); ++i)
    Unwatch(r.links[i].watch, {Dependent::Kind::Link, slot, static_cast<int>(i)});
  r.links.clear();
  r.poses.clear();
  // A collider on the rigid body's own object gets -1 and needs no link.
  for (int member : r.members) colliders[member].link = LinkOf(slot, colliders[member].collider->transform());
  r.linksStale = false;
  // New links have no pose yet, so PlaceLinks must run even though no transform has moved.
  r.linksMoved = true;
  r.linksReparents = owner.world().ReparentCount();
}

// Works out the links' poses relative to the rigid body and tells whether any changed. One pass
// from front to back is enough, as parents come before their children.
bool PhysicsSystem::Impl::PlaceLinks(RigidEntry& r) {
  bool any = false;
  for (size_t i = 0; i < r.links.size(); ++i) {
    Link& link = r.links[i];
    // The parent's `moved` was set earlier in this same pass, so a change runs down the whole
    // branch: if link 0 moved, its child link 1 is placed again although its own transform was not
    // written.
    const bool parentMoved = link.parent >= 0 && r.links[static_cast<size_t>(link.parent)].moved;
    link.moved = !link.placed || parentMoved || link.dirty;
    if (!link.moved) continue;
    const Transform& t = *WatchedTransform(link.watch);
    any = true;
    link.placed = true;
    link.dirty = false;
    LinkPose& pose = r.poses[i];
    if (link.parent < 0) {
      pose = {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
      continue;
    }
    const LinkPose& above = r.poses[static_cast<size_t>(link.parent)];
    // The local position is scaled, turned and then added to the parent's. With a parent at (1, 0,
    // 0), unturned and of scale 2, a local position of (0, 3, 0) gives (1, 6, 0).
    pose = {above.position + above.rotation * (above.scale * t.LocalPosition()), above.rotation * t.LocalRotation(),
            above.scale * t.LocalScale()};
  }
  return any;
}

// Gives the pose relative to the rigid body, without its position and rotation but with its scale
// applied. A link at (1, 6, 0) on a rigid body of scale 2 comes out at (2, 12, 0). Link -1 is the
// rigid body's own object, hence the zero pose. The links must have been placed before.
void PhysicsSystem::Impl::MemberPose(const RigidEntry& r, const ColliderEntry& e, Vec3& position,
                                     Quat& rotation) const {
  if (e.link < 0) {
    position = Vec3(0.0f);
    rotation = kIdentity;
    return;
  }
  const LinkPose& pose = r.poses[static_cast<size_t>(e.link)];
  // As the transforms have it when the parents above the rigid body are scaled evenly.
  position = r.scale * pose.position;
  rotation = pose.rotation;
}

Vec3 PhysicsSystem::Impl::MemberScale(const RigidEntry& r, const ColliderEntry& e) const {
  return e.link < 0 ? r.scale : r.scale * r.poses[static_cast<size_t>(e.link)].scale;
}

void PhysicsSystem::Impl::BuildOwn(int slot, Vec3 position, Quat rotation, Vec3 scale) {
  ColliderEntry& entry = colliders[slot];
  Collider& c = *entry.collider;
  // Colliders that ride on a rigid body move from the start.
  if (entry.rigid >= 0) entry.kinematic = true;
  // The pose is kept as sent, so that FollowOwn can tell later moves from it.
  entry.position = position;
  entry.rotation = rotation;
  entry.layer = entry.object->layer;
  entry.tree = TreeOf(c.transform());
  Record(entry, c, scale);
  entry.body = owner.physics.CreateBody({.shape = c.LocalShape(scale),
                                         .position = position,
                                         .rotation = rotation,
                                         .kind = entry.kinematic ? BodyKind::Kinematic : BodyKind::Static,
                                         .layer = entry.layer,
                                         .isTrigger = c.isTrigger(),
                                         .userData = Pack(c.Id()),
                                         .tree = entry.tree});
  // The -1 marks the body as a collider's own, so Step does not write its pose back and Resolve
  // needs no search among parts.
  SetOwner(entry.body, slot, -1);
}

void PhysicsSystem::Impl::FollowOwn(ColliderEntry& entry, Vec3 position, Quat rotation) {
  PhysicsWorld& world = owner.physics;
  // Without a valid body there is nothing to move or to put on another layer.
  if (!world.IsValid(entry.body)) return;
  const int layer = entry.object->layer;
  if (layer != entry.layer) {
    world.SetLayer(entry.body, layer);
    entry.layer = layer;
  }
  // Compared with the pose last sent. A body that stays in place is thus left alone however often
  // its entry is queued.
  if (SamePose(position, rotation, entry.position, entry.rotation)) return;
  // A fixed body would never meet other fixed ones: once it moves it is kinematic for good.
  if (!entry.kinematic) {
    world.SetKinematic(entry.body, true);
    entry.kinematic = true;
  }
  world.SetTransform(entry.body, position, rotation);
  entry.position = position;
  entry.rotation = rotation;
}

// Makes the body again from the current members, at the given pose. It reads link poses and scale
// as last placed, so SyncRigid must have placed them first. A trigger beside solid parts keeps or
// gets its own body; all others become shapes of the one body.
void PhysicsSystem::Impl::RebuildRigid(int slot, Vec3 basePosition, Quat baseRotation) {
  RigidEntry& r = rigids[slot];
  Rigidbody& rb = *r.rigidbody;
  PhysicsWorld& world = owner.physics;
  r.dirty = false;
  r.ownBodies = 0;
  r.dynamic = false;
  bodiedStale = true;
  Vec3 velocity(0.0f), spin(0.0f);
  if (world.IsValid(r.body)) {
    // The velocities are read before the old body is destroyed, so that a moving object keeps its
    // motion when its shape or mass changes.
    velocity = world.GetLinearVelocity(r.body);
    spin = world.GetAngularVelocity(r.body);
    world.DestroyBody(r.body);
  }
  r.body = {};
  // Solid colliders shape the body; triggers do only when there is no solid one.
  bool anySolid = false;
  for (int member : r.members) anySolid |= !colliders[member].collider->isTrigger();
  r.parts.clear();
  // A scratch list shared by all rebuilds, which keeps its memory from one to the next.
  shapes.clear();
  for (int member : r.members) {
    ColliderEntry& e = colliders[member];
    Collider& c = *e.collider;
    const Vec3 scale = MemberScale(r, e);
    Vec3 position;
    Quat rotation;
    MemberPose(r, e, position, rotation);
    // True just for a trigger beside a solid collider. A solid one gives false == true and becomes
    // a part; a trigger with no solid one beside it gives true == false and becomes a part too.
    if (c.isTrigger() == anySolid) {
      // A trigger beside solid parts follows its transform on a body of its own.
      if (e.part) e.built = false;
      e.part = false;
      // A former part has no body of its own, so `built` was cleared above and one is made here. A
      // trigger that already has one keeps it, and MoveOwnMembers brings it to its place.
      if (!e.built) BuildOwn(member, basePosition + baseRotation * position, baseRotation * rotation, scale);
      ++r.ownBodies;
      continue;
    }
    // It may have been a trigger with its own body until now; left in the world, that body would
    // report the collider a second time.
    ReleaseOwnBody(e);
    e.part = true;
    e.position = position;
    e.rotation = rotation;
    Record(e, c, scale);
    Shape shape = c.LocalShape(scale);
    // The shape's pose in the collider's own frame is kept, so that MoveParts can place it again
    // without asking the collider for its shape.
    e.shapeOffset = shape.offset;
    e.shapeRotation = shape.rotation;
    // Brings the shape from the collider's frame into the rigid body's. The collider's position is
    // added after its rotation has turned the offset: at (2, 0, 0) and unturned, an offset of (0,
    // 1, 0) becomes (2, 1, 0).
    shape.offset = e.position + e.rotation * shape.offset;
    shape.rotation = e.rotation * shape.rotation;
    shapes.push_back(shape);
    // Pushed together with the shape, so a part's place in `parts` is its shape's index in the
    // body. MoveParts depends on this.
    r.parts.push_back(member);
  }
  r.mass = rb.mass;
  r.drag = rb.drag;
  r.angularDrag = rb.angularDrag;
  r.useGravity = rb.useGravity;
  r.isKinematic = rb.isKinematic;
  r.layer = r.object->layer;
  r.tree = TreeOf(rb.transform());
  r.position = basePosition;
  r.rotation = baseRotation;
  // Without colliders a rigid body has nothing to collide with: it gets no body.
  if (r.parts.empty()) return;
  // A mass of zero or less is replaced by 1, and both dampings are held between 0 and 1. The entry
  // keeps the raw field values recorded above, so a field out of range is not seen as changed at
  // every step. The body carries the id of its first part's collider.
  r.body = world.CreateBody({.shapes = shapes,
                             .position = basePosition,
                             .rotation = baseRotation,
                             .kind = rb.isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic,
                             .layer = r.layer,
                             .isTrigger = !anySolid,
                             .mass = rb.mass > 0.0f ? rb.mass : 1.0f,
                             .useGravity = rb.useGravity,
                             .linearDamping = std::clamp(rb.drag, 0.0f, 1.0f),
                             .angularDamping = std::clamp(rb.angularDrag, 0.0f, 1.0f),
                             .userData = Pack(colliders[r.parts.front()].collider->Id()),
                             .tree = r.tree});
  SetOwner(r.body, -1, slot);
  // Asks the world instead of trusting the request, as a body can be refused the dynamic kind.
  r.dynamic = world.IsValid(r.body) && world.GetKind(r.body) == BodyKind::Dynamic;
  if (world.IsValid(r.body) && !rb.isKinematic) {
    world.SetLinearVelocity(r.body, velocity);
    world.SetAngularVelocity(r.body, spin);
  }
}

bool PhysicsSystem::Impl::MoveParts(RigidEntry& r) {
  movedShapes.clear();
  for (size_t i = 0; i < r.parts.size(); ++i) {
    ColliderEntry& e = colliders[r.parts[i]];
    Vec3 position;
    Quat rotation;
    MemberPose(r, e, position, rotation);
    // An exact comparison is enough: poses come from the same sums over links that did not change,
    // so an unmoved part gives the same numbers.
    if (position == e.position && rotation == e.rotation) continue;
    e.position = position;
    e.rotation = rotation;
    movedShapes.push_back({.index = static_cast<int>(i),
                           .offset = position + rotation * e.shapeOffset,
                           .rotation = rotation * e.shapeRotation});
  }
  // True means the body is up to date, also when nothing moved. False makes SyncRigid rebuild it.
  return movedShapes.empty() || owner.physics.SetShapePoses(r.body, movedShapes);
}

void PhysicsSystem::Impl::MoveOwnMembers(RigidEntry& r, Vec3 basePosition, Quat baseRotation) {
  for (int member : r.members) {
    ColliderEntry& e = colliders[member];
    // Parts move with the rigid body itself; only triggers with bodies of their own have to be
    // sent along.
    if (e.part || !e.built) continue;
    Vec3 position;
    Quat rotation;
    MemberPose(r, e, position, rotation);
    FollowOwn(e, basePosition + baseRotation * position, baseRotation * rotation);
  }
}

// Brings one rigid entry up to date in a fixed order: pose and scale, links, the question of a
// rebuild, then what can be set on the living body. Each stage uses what the one before it worked
// out.
void PhysicsSystem::Impl::SyncRigid(int slot) {
  RigidEntry& r = rigids[slot];
  Rigidbody& rb = *r.rigidbody;
  PhysicsWorld& world = owner.physics;
  bool rescaled = false;
  if (r.moved) {
    // The world pose is read only after a move and kept in the entry, so an entry queued for
    // another reason does not walk up its parents.
    r.moved = false;
    const Transform& t = rb.transform();
    r.worldPosition = t.Position();
    r.worldRotation = t.Rotation();
    const Vec3 scale = t.LossyScale();
    rescaled = scale != r.scale;
    r.scale = scale;
  }
  const Vec3 position = r.worldPosition;
  const Quat rotation = r.worldRotation;
  // The links hold a chain of parents, so any change of parents since they were built makes them
  // stale, even if no member came or went.
  if (r.linksStale || r.linksReparents != owner.world().ReparentCount()) BuildLinks(slot);
  // Parts move within the body only when a link or the body's scale did.
  const bool partsMoved = (r.linksMoved && PlaceLinks(r)) || rescaled;
  // PlaceLinks stands before the scale in the test above, so it is not skipped when the body was
  // rescaled too.
  r.linksMoved = false;
  // Only what a body is made of makes it again: members, shapes, mass and damping (fixed when
  // a body is made). Poses, its own and its parts', move it.
  if (r.mass != rb.mass || r.drag != rb.drag || r.angularDrag != rb.angularDrag) r.dirty = true;
  if (r.dirty || r.reshaped || partsMoved) {
    for (int member : r.members) {
      ColliderEntry& e = colliders[member];
      if (!e.built) {
        r.dirty = true;
      } else if (ShapeChanged(e, *e.collider, MemberScale(r, e))) {
        // A trigger with its own body also asks for a rebuild of the whole: it may have turned
        // solid, which changes how all members are divided.
        r.dirty = true;
        if (!e.part) {
          ReleaseOwnBody(e);
          e.built = false;
        }
      }
      e.reshaped = false;
    }
  }
  r.reshaped = false;
  // Moving the shapes within the body is tried first, as it keeps the body. If the world refuses,
  // the body is made again.
  if (!r.dirty && partsMoved && world.IsValid(r.body)) r.dirty = !MoveParts(r);
  if (r.dirty) RebuildRigid(slot, position, rotation);
  // After the rebuild, so that triggers which kept their bodies through it are moved as well.
  if (r.ownBodies > 0) MoveOwnMembers(r, position, rotation);
  RefreshRigidWatch(slot);
  // From here on fields are set on a living body. One just rebuilt has recorded the current values
  // and passes through unchanged.
  if (!world.IsValid(r.body)) return;
  if (r.isKinematic != rb.isKinematic) {
    // A refusal (mesh shapes cannot be dynamic) is logged once, not at every step.
    world.SetKinematic(r.body, rb.isKinematic);
    r.isKinematic = rb.isKinematic;
    r.dynamic = world.GetKind(r.body) == BodyKind::Dynamic;
  }
  if (r.useGravity != rb.useGravity) {
    world.SetUseGravity(r.body, rb.useGravity);
    r.useGravity = rb.useGravity;
  }
  const int layer = r.object->layer;
  if (layer != r.layer) {
    world.SetLayer(r.body, layer);
    r.layer = layer;
  }
  // Step stores the simulated pose as the last one, so the body is set only when something else
  // has moved the transform.
  if (!SamePose(position, rotation, r.position, r.rotation)) {
    world.SetTransform(r.body, position, rotation);
    r.position = position;
    r.rotation = rotation;
  }
}

void PhysicsSystem::Impl::ReleaseOwnBody(ColliderEntry& entry) {
  if (owner.physics.IsValid(entry.body)) owner.physics.DestroyBody(entry.body);
  entry.body = {};
}

void PhysicsSystem::Impl::DropCollider(int slot) {
  ColliderEntry& entry = colliders[slot];
  ReleaseOwnBody(entry);
  // Needs the watch key, so it comes before the entry is reset below.
  Unwatch(entry.watch, {Dependent::Kind::Collider, slot});
  // Remembers the rigid body that has to be remade, as the entry that knows it is wiped first.
  int shaped = -1;
  if (entry.rigid >= 0) {
    RigidEntry& r = rigids[entry.rigid];
    std::erase(r.members, slot);
    r.linksStale = true;
    QueueRigid(entry.rigid);
    if (entry.part) {
      std::erase(r.parts, slot);
      shaped = entry.rigid;
    }
  }
  entry.collider->system = nullptr;
  entry.collider->slot = -1;
  // The slot can still be listed in a queue. Sync looks for a null collider before it handles a
  // queued slot.
  entry = ColliderEntry{};
  riding[slot] = 0;
  freeColliders.push_back(slot);
  if (shaped < 0) return;
  // A body it shaped is made again without it: in this sync, or at once (as the last sync
  // placed it, reading no transform, any of which may be going).
  if (syncing) {
    // Marked only: the rigid entry was queued above and Sync handles rigid bodies after colliders.
    rigids[shaped].dirty = true;
  } else {
    RebuildRigid(shaped, rigids[shaped].position, rigids[shaped].rotation);
  }
}

// Destroys the body and sets its members loose, without attaching them elsewhere, since the
// transforms above them may be going too. The slot is free afterwards.
void PhysicsSystem::Impl::DropRigid(int slot) {
  RigidEntry& r = rigids[slot];
  if (owner.physics.IsValid(r.body)) owner.physics.DestroyBody(r.body);
  // Its colliders stand on their own, or ride on a rigid body further up, from the next sync.
  for (int member : r.members) {
    ColliderEntry& e = colliders[member];
    // Triggers beside solid parts had their own bodies, which go as well.
    ReleaseOwnBody(e);
    e.rigid = -1;
    riding[member] = 0;
    e.link = -1;
    e.part = false;
    e.built = false;
    // They have been moving with the rigid body, so bodies of their own start out kinematic
    // instead of static.
    e.kinematic = true;
  }
  bodiedStale = true;
  Unwatch(r.watch, {Dependent::Kind::Rigid, slot});
  for (size_t i = 0; i < r.links.size(); ++i)
    Unwatch(r.links[i].watch, {Dependent::Kind::Link, slot, static_cast<int>(i)});
  r.rigidbody->system = nullptr;
  r.rigidbody->slot = -1;
  // A null rigid body marks the slot as empty, which the loops over the table look for.
  r.rigidbody = nullptr;
  r.body = {};
  r.members.clear();
  r.parts.clear();
  r.links.clear();
  r.poses.clear();
  freeRigids.push_back(slot);
  // Any collider may now belong to a rigid body further up, so the next sync attaches them all
  // again.
  attachmentsDirty = true;
  structureChanged = true;
}

// One of `collider` and `rigid` is a slot and the other -1. Entries of destroyed bodies stay in
// the table and are told apart by their id.
void PhysicsSystem::Impl::SetOwner(BodyId body, int collider, int rigid) {
  if (!owner.physics.IsValid(body)) return;
  // Body indices can skip ahead of the table: index 5 with three entries grows it to six.
  if (body.index >= owners.size()) owners.resize(body.index + 1);
  owners[body.index] = {body, collider, rigid};
}

// ---------------------------------------------------------------- lookups

int PhysicsSystem::Impl::Resolve(BodyId body, Vec3 point) {
  // Events and hits may name a body that has been destroyed or replaced since; that is reported as
  // no collider.
  if (body.index >= owners.size() || owners[body.index].id != body) return -1;
  const Owner& o = owners[body.index];
  int best = -1;
  if (o.collider >= 0) {
    if (Live(colliders[o.collider].collider)) best = o.collider;
  } else if (o.rigid >= 0) {
    float nearest = 0.0f;
    for (int part : rigids[o.rigid].parts) {
      Collider* c = colliders[part].collider;
      if (!Live(c)) continue;
      // With a single part there is nothing to choose, so the distance is not measured. Among
      // several, the part nearest the point wins: at 0.3 and 0.05 it is the second, and on a tie
      // the earlier one stays.
      const float d = rigids[o.rigid].parts.size() == 1 ? 0.0f : c->DistanceToSurface(point);
      if (best < 0 || d < nearest) {
        best = part;
        nearest = d;
      }
    }
  }
  // Destroyed since the last sync: keep it out of the queries until then.
  if (best < 0) owner.physics.SetEnabled(body, false);
  return best;
}

// Appends to `out` from `written` on and returns the new count, so a caller can gather several
// bodies into one output.
size_t PhysicsSystem::Impl::CollidersNear(BodyId body, Vec3 center, float radius, std::span<Collider*> out,
                                          size_t written) {
  if (body.index >= owners.size() || owners[body.index].id != body) return written;
  const Owner& o = owners[body.index];
  bool any = false;
  auto add = [&](Collider* c) {
    any = true;
    // When the output is full the rest are left out without a word and the count stays.
    if (written < out.size()) out[written++] = c;
  };
  if (o.collider >= 0) {
    if (Live(colliders[o.collider].collider)) add(colliders[o.collider].collider);
  } else if (o.rigid >= 0) {
    const auto& parts = rigids[o.rigid].parts;
    for (int part : parts) {
      Collider* c = colliders[part].collider;
      if (!Live(c)) continue;
      const Vec3 nearest = c->ClosestPointOnBounds(center);
      // Squared lengths are compared: for a radius of 2, a nearest point 1.5 away gives 2.25 <= 4
      // and is taken. A single part is taken without this test.
      if (parts.size() == 1 || glm::dot(nearest - center, nearest - center) <= radius * radius) add(c);
    }
  }
  if (!any) owner.physics.SetEnabled(body, false);
  return written;
}

Collider* PhysicsSystem::ColliderOf(BodyId body, Vec3 point) {
  const int slot = impl->Resolve(body, point);
  return slot >= 0 ? impl->colliders[slot].collider : nullptr;
}

bool PhysicsSystem::ToRaycastHit(const RayHit& low, RaycastHit& hit) {
  const int slot = impl->Resolve(low.body, low.point);
  // On failure `hit` is left as it was.
  if (slot < 0) return false;
  hit.collider = impl->colliders[slot].collider;
  hit.rigidbody = impl->RigidOf(impl->colliders[slot]);
  hit.point = low.point;
  hit.normal = low.normal;
  hit.distance = low.distance;
  return true;
}

// ---------------------------------------------------------------- events

void PhysicsSystem::Impl::DeliverEvents() {
  PhysicsWorld& world = owner.physics;
  // The objects told about one side of a pair: the collider's, then its rigid body's.
  auto forSide = [this](int slot, auto&& tell) {
    Collider& c = *colliders[slot].collider;
    tell(c.gameObject());
    // When the collider sits on the rigid body's own object, that object is told once, not twice.
    if (Rigidbody* rb = RigidOf(colliders[slot]); rb != nullptr && &rb->gameObject() != &c.gameObject())
      tell(rb->gameObject());
  };
  // Two lone colliders both have -1, which must not pass for the same body.
  auto sameBody = [this](int a, int b) { return colliders[a].rigid >= 0 && colliders[a].rigid == colliders[b].rigid; };

  auto triggers = [&](std::span<const ContactEvent> events, uint32_t bit, void (Behaviour::*callback)(Collider&),
                      const char* what) {
    for (const ContactEvent& e : events) {
      // Resolved event by event, not beforehand, because callbacks of earlier events may have
      // switched off or destroyed colliders.
      const int a = Resolve(e.a, e.point);
      const int b = Resolve(e.b, e.point);
      // A trigger beside solid parts has its own body, so it can meet the rigid body it rides on;
      // such a pair is not reported.
      if (a < 0 || b < 0 || sameBody(a, b)) continue;
      for (const auto& [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
        // Either side may have been switched off by a callback of the other.
        Collider* otherCollider = colliders[other].collider;
        // Ends the event for both directions, since the pair needs both sides live either way
        // round.
        if (!Live(colliders[self].collider) || !Live(otherCollider)) break;
        forSide(self, [&](GameObject& object) {
          ForReceivers(object, bit, [&](Behaviour& receiver) {
            Guarded(receiver, what, [&] { (receiver.*callback)(*otherCollider); });
          });
        });
      }
    }
  };
  triggers(world.TriggerEnters(), kOnTriggerEnter, &Behaviour::OnTriggerEnter, "OnTriggerEnter");
  // Exits follow all enters of the step, and collisions come last, so a callback of one kind can
  // affect what the next kind still finds live.
  triggers(world.TriggerExits(), kOnTriggerExit, &Behaviour::OnTriggerExit, "OnTriggerExit");

  for (const ContactEvent& e : world.ContactEnters()) {
    const int a = Resolve(e.a, e.point);
    const int b = Resolve(e.b, e.point);
    if (a < 0 || b < 0 || sameBody(a, b)) continue;
    auto velocityOf = [this](int slot) {
      const int rigid = colliders[slot].rigid;
      return rigid >= 0 ? rigids[rigid].velocity : Vec3(0.0f);
    };
    auto isDynamic = [this, &world](int slot) {
      const int rigid = colliders[slot].rigid;
      // The collider must be a part: a riding trigger's own body is not dynamic even when its
      // rigid body is.
      return rigid >= 0 && colliders[slot].part && world.GetKind(rigids[rigid].body) == BodyKind::Dynamic;
    };
    // As with bodies moved only by their transforms, no collision is reported without a
    // dynamic body in the pair.
    if (!isDynamic(a) && !isDynamic(b)) continue;
    // Each side gets the event from its own view, so the normal is turned round for the second.
    for (const auto& [self, other, normal] : {std::tuple{a, b, e.normal}, std::tuple{b, a, -e.normal}}) {
      Collider* otherCollider = colliders[other].collider;
      if (!Live(colliders[self].collider) || !Live(otherCollider)) break;
      Rigidbody* otherBody = RigidOf(colliders[other]);
      // The other object is the one that holds the rigid body, if there is one, even when the
      // collider sits on a child below it.
      GameObject& otherObject = otherBody != nullptr ? otherBody->gameObject() : otherCollider->gameObject();
      // The relative velocity is that of the other side as seen from the receiver. A receiver
      // moving at (3, 0, 0) into something at rest gets (0, 0, 0) - (3, 0, 0) = (-3, 0, 0), and
      // the other side gets (3, 0, 0).
      const Collision collision{.collider = otherCollider,
                                .rigidbody = otherBody,
                                .gameObject = &otherObject,
                                .point = e.point,
                                .normal = normal,
                                .relativeVelocity = velocityOf(other) - velocityOf(self)};
      forSide(self, [&](GameObject& object) {
        ForReceivers(object, kOnCollisionEnter, [&](Behaviour& receiver) {
          Guarded(receiver, "OnCollisionEnter", [&] { receiver.OnCollisionEnter(collision); });
        });
      });
    }
  }
}

}  // namespace engine
