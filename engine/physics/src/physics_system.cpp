#include "engine/physics_system.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/callback_guard.h"
#include "engine/collider.h"
#include "engine/collision.h"
#include "engine/raycast_hit.h"
#include "engine/rigidbody.h"
#include "engine/world.h"
#include "engine/world_systems.h"
#include "physics_system_impl.h"

namespace engine {
namespace {

// A free slot of `entries`, or a new one at the end.
template <class Entry>
int TakeSlot(std::vector<Entry>& entries, std::vector<int>& free) {
  if (free.empty()) {
    entries.emplace_back();
    return static_cast<int>(entries.size()) - 1;
  }
  const int slot = free.back();
  free.pop_back();
  return slot;
}

uint64_t Pack(ObjectId id) { return (static_cast<uint64_t>(id.slot) << 32) | id.generation; }

bool SamePose(Vec3 a, Quat qa, Vec3 b, Quat qb) {
  constexpr float kDistance = 1e-5f;  // [m]
  return glm::dot(a - b, a - b) <= kDistance * kDistance && std::abs(glm::dot(qa, qb)) >= 1.0f - 1e-7f;
}

// Calls `fn(behaviour)` for the behaviours of `object` that override `bit`, enabled or not,
// while the object is active; those added during the walk wait for the next event.
template <class Fn>
void ForReceivers(GameObject& object, uint32_t bit, Fn&& fn) {
  const auto& components = object.Components();
  for (size_t i = 0, n = components.size(); i < n && i < components.size(); ++i) {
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
  physics.SetLayerName(14, "FriendlyAI");
  physics.SetLayerName(15, "EnemyAI");
  impl->colliders.reserve(256);
  impl->rigids.reserve(64);
  impl->owners.reserve(256);
  world.AddHook(LoopPhase::Physics, this, [](void* self, World& w) {
    static_cast<PhysicsSystem*>(self)->Step(w.time.fixedDeltaTime);
  });
}

PhysicsSystem::~PhysicsSystem() {
  world_->RemoveHooks(this);
  for (auto& entry : impl->colliders) {
    if (entry.collider != nullptr) {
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

void PhysicsSystem::AddPreStepHook(void* self, PreStepFn fn) { impl->preStep.push_back({self, fn}); }

void PhysicsSystem::RemovePreStepHooks(void* self) {
  std::erase_if(impl->preStep, [self](const Impl::PreStepHook& h) { return h.self == self; });
}

// ---------------------------------------------------------------- registration

void PhysicsSystem::Register(Collider& collider) {
  if (collider.system == this) return;
  if (collider.system != nullptr) collider.system->Unregister(collider);
  const int slot = TakeSlot(impl->colliders, impl->freeColliders);
  impl->colliders[slot] = Impl::ColliderEntry{.collider = &collider};
  collider.system = this;
  collider.slot = slot;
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
  entry = Impl::RigidEntry{};
  entry.rigidbody = &body;
  entry.parts.reserve(4);
  body.system = this;
  body.slot = slot;
  impl->structureChanged = true;
}

void PhysicsSystem::Unregister(Rigidbody& body) {
  if (body.system != this) return;
  impl->DropRigid(body.slot);
}

BodyId PhysicsSystem::BodyOf(const Rigidbody& body) {
  if (body.system != this) return {};
  FlushPending();
  return impl->rigids[body.slot].body;
}

void PhysicsSystem::MovedByBody(Rigidbody& body, Vec3 position, Quat rotation) {
  const BodyId id = BodyOf(body);
  if (!physics.IsValid(id)) return;
  physics.SetTransform(id, position, rotation);
  Impl::RigidEntry& entry = impl->rigids[body.slot];
  entry.position = body.transform().Position();
  entry.rotation = body.transform().Rotation();
}

void PhysicsSystem::FlushPending() {
  if (impl->structureChanged) impl->Sync();
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::Step(float dt) {
  for (size_t i = 0; i < impl->preStep.size(); ++i) impl->preStep[i].fn(impl->preStep[i].self, dt);
  impl->Sync();
  physics.Step(dt);
  for (BodyId id : physics.MovedBodies()) {
    if (id.index >= impl->owners.size() || impl->owners[id.index].id != id) continue;
    const int slot = impl->owners[id.index].rigid;
    if (slot < 0) continue;
    Impl::RigidEntry& entry = impl->rigids[slot];
    Transform& t = entry.rigidbody->transform();
    const BodyPose pose = physics.GetTransform(id);
    t.SetPositionAndRotation(pose.position, pose.rotation);
    entry.position = t.Position();
    entry.rotation = t.Rotation();
  }
  impl->DeliverEvents();
}

bool PhysicsSystem::Impl::Live(const Behaviour* b) {
  return b != nullptr && !b->IsDestroying() && b->isActiveAndEnabled();
}

Rigidbody* PhysicsSystem::Impl::RigidOf(const ColliderEntry& entry) const {
  return entry.rigid >= 0 ? rigids[entry.rigid].rigidbody : nullptr;
}

void PhysicsSystem::Impl::Sync() {
  structureChanged = false;
  for (size_t i = 0; i < rigids.size(); ++i) {
    Rigidbody* rb = rigids[i].rigidbody;
    if (rb != nullptr && !Live(rb)) DropRigid(static_cast<int>(i));
  }
  for (size_t i = 0; i < colliders.size(); ++i) {
    if (colliders[i].collider != nullptr) SyncCollider(static_cast<int>(i));
  }
  for (size_t i = 0; i < rigids.size(); ++i) {
    if (rigids[i].rigidbody != nullptr) SyncRigid(static_cast<int>(i));
  }
}

void PhysicsSystem::Impl::Record(ColliderEntry& entry, const Collider& collider, Vec3 scale) const {
  entry.inputs = collider.Inputs();
  entry.center = collider.center;
  entry.scale = scale;
  entry.trigger = collider.isTrigger;
  entry.built = true;
}

bool PhysicsSystem::Impl::ShapeChanged(const ColliderEntry& entry, const Collider& collider, Vec3 scale) const {
  return !(entry.inputs == collider.Inputs()) || entry.center != collider.center || entry.scale != scale ||
         entry.trigger != collider.isTrigger;
}

void PhysicsSystem::Impl::SyncCollider(int slot) {
  ColliderEntry& entry = colliders[slot];
  Collider& c = *entry.collider;
  if (!Live(&c)) {
    DropCollider(slot);
    return;
  }
  Rigidbody* rb = c.attachedRigidbody();
  const int rigid = rb != nullptr && rb->system == &owner ? rb->slot : -1;
  if (rigid != entry.rigid) {
    if (entry.part) rigids[entry.rigid].dirty = true;
    ReleaseOwnBody(entry);
    entry.part = false;
    entry.built = false;
    entry.rigid = rigid;
    if (rigid >= 0) rigids[rigid].dirty = true;
  }
  Transform& t = c.transform();
  const Vec3 scale = t.LossyScale();
  if (entry.built && ShapeChanged(entry, c, scale)) {
    if (entry.part) rigids[entry.rigid].dirty = true;
    ReleaseOwnBody(entry);
    entry.built = false;
  }
  // The rigid entry places its colliders when it is made again.
  if (entry.rigid >= 0 && rigids[entry.rigid].dirty) return;
  if (entry.part) {
    RigidEntry& r = rigids[entry.rigid];
    if (&c.gameObject() == &r.rigidbody->gameObject()) return;
    const Transform& base = r.rigidbody->transform();
    const Quat inverse = glm::inverse(base.Rotation());
    const Vec3 position = inverse * (t.Position() - base.Position());
    const Quat rotation = inverse * t.Rotation();
    if (!SamePose(position, rotation, entry.position, entry.rotation)) r.dirty = true;
    return;
  }
  if (!entry.built) {
    BuildOwn(slot);
    return;
  }
  PhysicsWorld& world = owner.physics;
  if (!world.IsValid(entry.body)) return;
  const int layer = c.gameObject().layer;
  if (layer != entry.layer) {
    world.SetLayer(entry.body, layer);
    entry.layer = layer;
  }
  const Vec3 position = t.Position();
  const Quat rotation = t.Rotation();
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

void PhysicsSystem::Impl::BuildOwn(int slot) {
  ColliderEntry& entry = colliders[slot];
  Collider& c = *entry.collider;
  Transform& t = c.transform();
  const Vec3 scale = t.LossyScale();
  // Colliders that ride on a rigid body move from the start.
  if (entry.rigid >= 0) entry.kinematic = true;
  entry.position = t.Position();
  entry.rotation = t.Rotation();
  entry.layer = c.gameObject().layer;
  Record(entry, c, scale);
  entry.body = owner.physics.CreateBody({.shape = c.LocalShape(scale),
                                         .position = entry.position,
                                         .rotation = entry.rotation,
                                         .kind = entry.kinematic ? BodyKind::Kinematic : BodyKind::Static,
                                         .layer = entry.layer,
                                         .isTrigger = c.isTrigger,
                                         .userData = Pack(c.Id())});
  SetOwner(entry.body, slot, -1);
}

void PhysicsSystem::Impl::RebuildRigid(int slot) {
  RigidEntry& r = rigids[slot];
  Rigidbody& rb = *r.rigidbody;
  PhysicsWorld& world = owner.physics;
  r.dirty = false;
  Vec3 velocity(0.0f), spin(0.0f);
  if (world.IsValid(r.body)) {
    velocity = world.GetLinearVelocity(r.body);
    spin = world.GetAngularVelocity(r.body);
    world.DestroyBody(r.body);
  }
  r.body = {};
  // Solid colliders shape the body; triggers do only when there is no solid one.
  bool anySolid = false;
  for (const ColliderEntry& e : colliders) {
    if (e.collider != nullptr && e.rigid == slot && !e.collider->isTrigger) anySolid = true;
  }
  const Transform& base = rb.transform();
  const Vec3 basePosition = base.Position();
  const Quat baseRotation = base.Rotation();
  const Quat inverse = glm::inverse(baseRotation);
  r.parts.clear();
  shapes.clear();
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderEntry& e = colliders[i];
    if (e.collider == nullptr || e.rigid != slot) continue;
    Collider& c = *e.collider;
    if (c.isTrigger == anySolid) {
      // A trigger beside solid parts follows its transform on a body of its own.
      if (e.part) e.built = false;
      e.part = false;
      if (!e.built) BuildOwn(static_cast<int>(i));
      continue;
    }
    ReleaseOwnBody(e);
    const Transform& t = c.transform();
    const Vec3 scale = t.LossyScale();
    e.part = true;
    e.position = inverse * (t.Position() - basePosition);
    e.rotation = inverse * t.Rotation();
    Record(e, c, scale);
    Shape shape = c.LocalShape(scale);
    shape.offset = e.position + e.rotation * shape.offset;
    shape.rotation = e.rotation * shape.rotation;
    shapes.push_back(shape);
    r.parts.push_back(static_cast<int>(i));
  }
  r.mass = rb.mass;
  r.drag = rb.drag;
  r.angularDrag = rb.angularDrag;
  r.useGravity = rb.useGravity;
  r.isKinematic = rb.isKinematic;
  r.layer = rb.gameObject().layer;
  r.position = basePosition;
  r.rotation = baseRotation;
  // Without colliders a rigid body has nothing to collide with: it gets no body.
  if (r.parts.empty()) return;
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
                             .userData = Pack(colliders[r.parts.front()].collider->Id())});
  SetOwner(r.body, -1, slot);
  if (world.IsValid(r.body) && !rb.isKinematic) {
    world.SetLinearVelocity(r.body, velocity);
    world.SetAngularVelocity(r.body, spin);
  }
}

void PhysicsSystem::Impl::SyncRigid(int slot) {
  RigidEntry& r = rigids[slot];
  Rigidbody& rb = *r.rigidbody;
  PhysicsWorld& world = owner.physics;
  // Mass and damping are fixed when a body is made.
  if (r.mass != rb.mass || r.drag != rb.drag || r.angularDrag != rb.angularDrag) r.dirty = true;
  if (r.dirty) RebuildRigid(slot);
  if (!world.IsValid(r.body)) return;
  if (r.isKinematic != rb.isKinematic) {
    // A refusal (mesh shapes cannot be dynamic) is logged once, not at every step.
    world.SetKinematic(r.body, rb.isKinematic);
    r.isKinematic = rb.isKinematic;
  }
  if (r.useGravity != rb.useGravity) {
    world.SetUseGravity(r.body, rb.useGravity);
    r.useGravity = rb.useGravity;
  }
  const int layer = rb.gameObject().layer;
  if (layer != r.layer) {
    world.SetLayer(r.body, layer);
    r.layer = layer;
  }
  const Transform& t = rb.transform();
  const Vec3 position = t.Position();
  const Quat rotation = t.Rotation();
  if (!SamePose(position, rotation, r.position, r.rotation)) {
    world.SetTransform(r.body, position, rotation);
    r.position = position;
    r.rotation = rotation;
  }
  r.velocity = world.GetKind(r.body) == BodyKind::Dynamic ? world.GetLinearVelocity(r.body) : Vec3(0.0f);
}

void PhysicsSystem::Impl::ReleaseOwnBody(ColliderEntry& entry) {
  if (owner.physics.IsValid(entry.body)) owner.physics.DestroyBody(entry.body);
  entry.body = {};
}

void PhysicsSystem::Impl::DropCollider(int slot) {
  ColliderEntry& entry = colliders[slot];
  ReleaseOwnBody(entry);
  const int shaped = entry.part ? entry.rigid : -1;
  entry.collider->system = nullptr;
  entry.collider->slot = -1;
  entry = ColliderEntry{};
  freeColliders.push_back(slot);
  // A rigid body it shaped is made again at once without it.
  if (shaped >= 0 && rigids[shaped].rigidbody != nullptr) RebuildRigid(shaped);
}

void PhysicsSystem::Impl::DropRigid(int slot) {
  RigidEntry& r = rigids[slot];
  if (owner.physics.IsValid(r.body)) owner.physics.DestroyBody(r.body);
  // Its colliders stand on their own from now on (made at the next sync).
  for (ColliderEntry& e : colliders) {
    if (e.collider == nullptr || e.rigid != slot) continue;
    ReleaseOwnBody(e);
    e.rigid = -1;
    e.part = false;
    e.built = false;
    e.kinematic = true;
  }
  r.rigidbody->system = nullptr;
  r.rigidbody->slot = -1;
  r.rigidbody = nullptr;
  r.body = {};
  r.parts.clear();
  freeRigids.push_back(slot);
  structureChanged = true;
}

void PhysicsSystem::Impl::SetOwner(BodyId body, int collider, int rigid) {
  if (!owner.physics.IsValid(body)) return;
  if (body.index >= owners.size()) owners.resize(body.index + 1);
  owners[body.index] = {body, collider, rigid};
}

// ---------------------------------------------------------------- lookups

int PhysicsSystem::Impl::Resolve(BodyId body, Vec3 point) {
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

size_t PhysicsSystem::Impl::CollidersNear(BodyId body, Vec3 center, float radius, std::span<Collider*> out,
                                          size_t written) {
  if (body.index >= owners.size() || owners[body.index].id != body) return written;
  const Owner& o = owners[body.index];
  bool any = false;
  auto add = [&](Collider* c) {
    any = true;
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
    if (Rigidbody* rb = RigidOf(colliders[slot]); rb != nullptr && &rb->gameObject() != &c.gameObject())
      tell(rb->gameObject());
  };
  auto sameBody = [this](int a, int b) { return colliders[a].rigid >= 0 && colliders[a].rigid == colliders[b].rigid; };

  auto triggers = [&](std::span<const ContactEvent> events, uint32_t bit, void (Behaviour::*callback)(Collider&),
                      const char* what) {
    for (const ContactEvent& e : events) {
      const int a = Resolve(e.a, e.point);
      const int b = Resolve(e.b, e.point);
      if (a < 0 || b < 0 || sameBody(a, b)) continue;
      for (const auto& [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
        // Either side may have been switched off by a callback of the other.
        Collider* otherCollider = colliders[other].collider;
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
      return rigid >= 0 && colliders[slot].part && world.GetKind(rigids[rigid].body) == BodyKind::Dynamic;
    };
    // As with bodies moved only by their transforms, no collision is reported without a
    // dynamic body in the pair.
    if (!isDynamic(a) && !isDynamic(b)) continue;
    for (const auto& [self, other, normal] : {std::tuple{a, b, e.normal}, std::tuple{b, a, -e.normal}}) {
      Collider* otherCollider = colliders[other].collider;
      if (!Live(colliders[self].collider) || !Live(otherCollider)) break;
      Rigidbody* otherBody = RigidOf(colliders[other]);
      GameObject& otherObject = otherBody != nullptr ? otherBody->gameObject() : otherCollider->gameObject();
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
