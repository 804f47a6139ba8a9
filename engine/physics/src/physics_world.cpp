/*
 * Wraps a Bullet dynamics world so that callers work with body ids, and keeps beside it one
 * bounding-volume tree per layer with a leaf for each enabled body. A body is checked, built,
 * given its kind, stored in the table and then put into the world. A change that alters which
 * pairs may meet, such as layer, tree, kind or enabled state, takes the body out, writes the field
 * and puts it back, in that order. Step frames the simulation with the pair tracker's Begin and
 * Update, so enter and exit events and the moved list describe the latest step.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <string>
#include <utility>

#include <glm/trigonometric.hpp>

#include "bullet_math.h"
#include "engine/base/log.h"
#include "physics_world_impl.h"

namespace engine {

using bullet::Body;
using bullet::FromBt;
using bullet::ToBt;

namespace {

constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
// How much larger than its body a leaf of a layer tree is kept on each side [m].
constexpr btScalar kLeafMargin = 0.25f;

// Layers index fixed tables and are used as shift counts on 32-bit masks, so a number outside the
// range must be turned away before either use.
bool ValidLayer(int layer) { return layer >= 0 && layer < kPhysicsLayerCount; }

// A kinematic body has zero mass and so carries Bullet's static flag too; the second test keeps it
// from counting as fixed, since it can be moved into others.
bool IsFixed(const btCollisionObject& object) { return object.isStaticObject() && !object.isKinematicObject(); }

// Gives a dynamic body the inertia of its shapes for its mass.
void SetDynamicMass(btRigidBody& rigid, float mass) {
  btVector3 inertia(0, 0, 0);
  // The order matters: the inertia comes from the shape, setMassProps stores its inverse, and
  // updateInertiaTensor turns that into world axes using the body's current rotation.
  rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
  rigid.setMassProps(mass, inertia);
  rigid.updateInertiaTensor();
}

// The world bounds of the object's shapes where it is now.
btDbvtVolume Bounds(const btCollisionObject& object) {
  // These are tight bounds without any margin; whoever stores them in a layer tree adds
  // kLeafMargin.
  btVector3 min, max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  return btDbvtVolume::FromMM(min, max);
}

void RejectBody(const char* reason) {
  Log::Error(std::string("PhysicsWorld::CreateBody: ") + reason + "; no body was made");
}

}  // namespace

namespace bullet {

// Bullet asks this when two bounds begin to overlap, and a refused pair is not asked about again
// while it lasts. Hence a change to anything read here must be followed by taking the body out of
// the world and adding it again.
bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  const auto& objectA = *static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto& objectB = *static_cast<const btCollisionObject*>(b->m_clientObject);
  // Two fixed bodies never move into each other: keeping their pair would only cost time.
  if (IsFixed(objectA) && IsFixed(objectB)) return false;
  // AddToWorld sets exactly one group bit, so the number of trailing zeros is the layer: group 8
  // gives layer 3. Only A's row is read, which is enough because SetLayerCollision writes both
  // rows alike.
  const int layerA = std::countr_zero(static_cast<uint32_t>(a->m_collisionFilterGroup));
  if ((matrix[layerA] & static_cast<uint32_t>(b->m_collisionFilterGroup)) == 0) return false;
  if (objectA.hasContactResponse() && objectB.hasContactResponse()) return true;
  // From here on at least one of the two is a trigger. It ignores bodies of its own object tree,
  // while tree 0 means no tree, so two bodies with tree 0 still pair up.
  const Body* bodyA = bodies.Find(BodyTable::IdOf(objectA));
  const Body* bodyB = bodies.Find(BodyTable::IdOf(objectB));
  return bodyA == nullptr || bodyB == nullptr || bodyA->tree == 0 || bodyA->tree != bodyB->tree;
}

Dispatcher::Dispatcher(btCollisionConfiguration& configuration, PairTracker& tracker)
    : btCollisionDispatcher(&configuration), pairs(tracker) {
  setNearCallback(NearCallback);
}

// Bullet calls this for each overlapping pair during collision detection. Solid pairs take the
// default path, which makes contact manifolds; a pair with a trigger goes to the tracker instead
// and gets no manifold here.
void Dispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (a.hasContactResponse() && b.hasContactResponse()) {
    defaultNearCallback(pair, dispatcher, info);
    return;
  }
  // The cast holds because the constructor installs this callback on a Dispatcher.
  static_cast<Dispatcher&>(dispatcher).pairs.TestTriggerPair(a, b);
}

// User index 3 holds the body's place in `owing` plus one, so zero or less means unlisted: the
// first body pushed goes to place 0 and gets 1. A body already listed only has its count set back
// to two, so it is never listed twice.
void DynamicsWorld::OweSaves(btRigidBody& body) {
  constexpr int kSaves = 2;  // the move's velocity, then the velocity at rest
  if (const int at = body.getUserIndex3(); at > 0) {
    owing[static_cast<size_t>(at - 1)].owed = kSaves;
    return;
  }
  owing.push_back({&body, kSaves});
  body.setUserIndex3(static_cast<int>(owing.size()));
}

// Fills the gap with the last entry, so removal takes constant time but changes the order. With A,
// B, C listed, removing A puts C in place 0 and sets its index to 1.
void DynamicsWorld::Unlist(btRigidBody& body) {
  const int at = body.getUserIndex3();
  if (at <= 0) return;
  body.setUserIndex3(0);
  const size_t index = static_cast<size_t>(at - 1);
  owing[index] = owing.back();
  owing.pop_back();
  // When the removed entry was itself the last, nothing moved in and `index` now lies past the
  // end.
  if (index < owing.size()) owing[index].body->setUserIndex3(static_cast<int>(index) + 1);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  // `owing` keeps raw pointers, so a body must leave it before its owner can destroy it.
  Unlist(*body);
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

// Replaces Bullet's walk over all bodies with one over those whose pose was set lately. Each save
// derives velocity from the previous and current pose, then makes the current one the previous. A
// body moved 0.1 m before a 0.02 s step gets 5 m/s; the next save sees no move and gives zero,
// after which the body can leave the list.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  for (size_t i = 0; i < owing.size();) {
    btRigidBody& body = *owing[i].body;
    // Bullet's own test, as the kind may have changed since the body was listed.
    if (body.isKinematicObject() && body.getActivationState() != ISLAND_SLEEPING) body.saveKinematicState(timeStep);
    // The count drops even when the save was skipped, so a body that stopped being kinematic does
    // not stay listed.
    if (--owing[i].owed == 0) {
      Unlist(body);  // the last one moves into place i
    } else {
      ++i;
    }
  }
}

void DynamicsWorld::updateAabbs() {
  // In Bullet's order, so the broadphase meets the moved bodies as it always did.
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    // Kinematic bodies never deactivate, so without the second test every one would be refreshed
    // at each step. Their bounds are brought up to date when their pose or shapes are set.
    if (object->isActive() && !object->isKinematicObject()) updateSingleAabb(object);
  }
}

}  // namespace bullet

PhysicsWorld::Impl::Impl() {
  matrix.fill(kAllLayers);
  // Must be in place before the first body is added, as pairs are filtered when they are found.
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  // Only moving bodies need their bounds refreshed each step; SetTransform refreshes the rest.
  world.setForceUpdateAllAabbs(false);
  world.setGravity(ToBt(kDefaultGravity));
}

Body* PhysicsWorld::Impl::Find(BodyId id, const char* operation) {
  // as_const selects the const overload, without which this would call itself. Casting the const
  // away is sound because this Impl is not const.
  return const_cast<Body*>(std::as_const(*this).Find(id, operation));
}

// Returns nullptr after a warning that names `operation`, so callers only need to test the result
// and fall back to a default.
const Body* PhysicsWorld::Impl::Find(BodyId id, const char* operation) const {
  const Body* body = bodies.Find(id);
  if (!body)
    Log::Warning(std::string("PhysicsWorld::") + operation + ": the body id is invalid (destroyed or never made)");
  return body;
}

// Does nothing for a disabled body, as does RemoveFromWorld, so setters can wrap a change in the
// two calls whatever the body's state.
void PhysicsWorld::Impl::AddToWorld(Body& body) {
  if (!body.enabled) return;
  // The mask lets everything through because the filter callback decides instead. Layer 31 becomes
  // the sign bit of the int, which is why the filter converts the group back to unsigned.
  world.addRigidBody(body.rigid.get(), static_cast<int>(1u << body.layer), -1);
  // Removal struck the body from the list of owed saves, so it is listed afresh.
  if (body.kind == BodyKind::Kinematic) world.OweSaves(*body.rigid);
  btDbvtVolume bounds = Bounds(*body.rigid);
  // The slack lets a body move a little without its leaf being placed again: bounds from 0 to 1
  // are stored as -0.25 to 1.25.
  bounds.Expand(btVector3(kLeafMargin, kLeafMargin, kLeafMargin));
  body.leaf = layerTrees[body.layer].insert(bounds, body.rigid.get());
}

// Call this while `layer` and `enabled` still hold their old values: the leaf is removed from the
// tree of `body.layer`, and a body already marked disabled would be left in the world.
void PhysicsWorld::Impl::RemoveFromWorld(Body& body) {
  if (!body.enabled) return;
  world.removeRigidBody(body.rigid.get());
  layerTrees[body.layer].remove(body.leaf);
  body.leaf = nullptr;
}

void PhysicsWorld::Impl::Track(Body& body) {
  if (body.leaf == nullptr) return;
  btDbvtVolume bounds = Bounds(*body.rigid);
  // Bullet leaves the leaf alone while it still contains the new bounds; otherwise it widens them
  // by the margin and inserts the leaf again.
  layerTrees[body.layer].update(body.leaf, bounds, kLeafMargin);
}

// Apply this only while the body is out of the world, since Bullet picks its lists from these
// flags when a body is added.
void PhysicsWorld::Impl::ApplyKind(Body& body) {
  btRigidBody& rigid = *body.rigid;
  if (body.kind == BodyKind::Dynamic) {
    SetDynamicMass(rigid, body.mass);
  } else {
    rigid.setMassProps(0, btVector3(0, 0, 0));  // marks the body static for Bullet
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.updateInertiaTensor();
  }

  // Read the flags only now: setMassProps has just set or cleared the static flag according to the
  // mass, and an earlier copy would undo that.
  int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (body.kind == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rigid.setCollisionFlags(flags);
  // A kinematic body must stay awake to meet sleeping and static bodies.
  if (body.kind == BodyKind::Kinematic) {
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // The forced form is needed because setActivationState will not leave DISABLE_DEACTIVATION,
    // and a body that was kinematic before could then never fall asleep.
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.setDeactivationTime(0);
  }

  // Comes after the mass, because Bullet stores gravity as a force, the acceleration times the
  // mass.
  ApplyGravity(body);
}

void PhysicsWorld::Impl::ApplyGravity(Body& body) {
  btRigidBody& rigid = *body.rigid;
  if (body.useGravity) {
    // The flag matters besides the value: Bullet hands the world's gravity to every dynamic body
    // without it, both when the body is added and when the world's gravity changes.
    rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(world.getGravity());
  } else {
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(btVector3(0, 0, 0));
  }
}

// Gives nullptr for static and kinematic bodies without a warning, so velocities, forces and
// impulses sent to them are ignored. A dynamic body is woken first, since Bullet does not
// integrate sleeping ones.
btRigidBody* PhysicsWorld::Impl::DynamicRigid(BodyId id, const char* operation) {
  Body* body = Find(id, operation);
  if (!body || body->kind != BodyKind::Dynamic) return nullptr;
  body->rigid->activate(true);
  return body->rigid.get();
}

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  // Without a list, the single shape is viewed as a list of one. The span refers into `def`, which
  // outlives its use here.
  const std::span<const Shape> parts = def.shapes.empty() ? std::span<const Shape>(&def.shape, 1) : def.shapes;
  for (const Shape& part : parts) {
    if (const char* fault = bullet::ShapeSet::Check(part)) {
      RejectBody(fault);
      return {};
    }
  }
  if (!ValidLayer(def.layer)) {
    RejectBody("the layer is outside 0..31");
    return {};
  }
  // Written as a negation so that NaN is refused too. It applies to every kind, as a kinematic
  // body may later become dynamic with this mass.
  if (!(def.mass > 0)) {
    RejectBody("the mass must be above zero");
    return {};
  }
  auto shapes = std::make_unique<bullet::ShapeSet>(parts);
  if (def.kind == BodyKind::Dynamic && shapes->HasMesh()) {
    RejectBody("a mesh shape cannot be dynamic");
    return {};
  }

  // Mass 0 is provisional; ApplyKind sets the real one. With no motion state, the rigid body's own
  // world transform is the pose that is read and written.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes->Root());
  info.m_startWorldTransform = ToBt(def.position, def.rotation);
  info.m_linearDamping = def.linearDamping;
  info.m_angularDamping = def.angularDamping;
  Body body{.shapes = std::move(shapes),
            .rigid = std::make_unique<btRigidBody>(info),
            .userData = def.userData,
            .tree = def.tree,
            .mass = def.mass,
            .layer = def.layer,
            .kind = def.kind,
            .useGravity = def.useGravity};
  if (def.isTrigger)
    body.rigid->setCollisionFlags(body.rigid->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  impl->ApplyKind(body);
  const BodyId id = impl->bodies.Add(std::move(body));
  // `body` has been moved from, so the stored one is looked up: its leaf is written there, and the
  // filter finds bodies through the table.
  impl->AddToWorld(*impl->bodies.Find(id));
  return id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Body* body = impl->Find(id, "DestroyBody");
  if (!body) return;
  // The world and the layer tree point at the rigid body, so both must let go before the table
  // destroys it.
  impl->RemoveFromWorld(*body);
  impl->bodies.Remove(id);
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl->bodies.Find(id) != nullptr; }

int PhysicsWorld::BodyCount() const { return impl->bodies.Count(); }

BodyPose PhysicsWorld::GetTransform(BodyId id) const {
  const Body* body = impl->Find(id, "GetTransform");
  if (!body) return {};
  const btTransform& transform = body->rigid->getWorldTransform();
  return {FromBt(transform.getOrigin()), FromBt(transform.getRotation())};
}

void PhysicsWorld::SetTransform(BodyId id, Vec3 position, Quat rotation) {
  Body* body = impl->Find(id, "SetTransform");
  if (!body) return;
  btRigidBody& rigid = *body->rigid;
  const btTransform transform = ToBt(position, glm::normalize(rotation));
  rigid.setWorldTransform(transform);
  // Bullet derives a kinematic body's velocity from its last and new pose; others jump.
  if (body->kind != BodyKind::Kinematic) rigid.setInterpolationWorldTransform(transform);
  if (body->kind == BodyKind::Dynamic) rigid.activate(true);
  if (body->enabled) {
    // The step does not refresh the bounds of kinematic or inactive bodies, so this must happen
    // here for the broadphase to see the new place.
    impl->world.updateSingleAabb(&rigid);
    if (body->kind == BodyKind::Kinematic) impl->world.OweSaves(rigid);
  }
  impl->Track(*body);
}

// Returns false if the id is unknown or the body has no compound shape. An index out of range is
// only warned about and skipped; the other poses still apply and the result is true.
bool PhysicsWorld::SetShapePoses(BodyId id, std::span<const ShapePose> poses) {
  Body* body = impl->Find(id, "SetShapePoses");
  if (!body) return false;
  btCompoundShape* compound = body->shapes->Compound();
  if (compound == nullptr) return false;
  for (const ShapePose& pose : poses) {
    if (pose.index < 0 || pose.index >= compound->getNumChildShapes()) {
      Log::Warning("PhysicsWorld::SetShapePoses: the body has no shape " + std::to_string(pose.index));
      continue;
    }
    // Passing false puts off the compound's bounds, which are then computed once after the loop
    // rather than for every child.
    compound->updateChildTransform(pose.index, ToBt(pose.offset, glm::normalize(pose.rotation)), false);
  }
  compound->recalculateLocalAabb();
  btRigidBody& rigid = *body->rigid;
  if (body->kind == BodyKind::Dynamic) {
    // Inertia depends on where the parts sit, so it is derived again for the same mass.
    SetDynamicMass(rigid, body->mass);
    rigid.activate(true);
  }
  if (body->enabled) impl->world.updateSingleAabb(&rigid);
  impl->Track(*body);
  return true;
}

Vec3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
  const Body* body = impl->Find(id, "GetLinearVelocity");
  return body ? FromBt(body->rigid->getLinearVelocity()) : Vec3(0.0f);
}

Vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
  const Body* body = impl->Find(id, "GetAngularVelocity");
  // Angular velocity is in degrees per second for callers and in radians inside Bullet: a half
  // turn per second reads as 180.
  return body ? glm::degrees(FromBt(body->rigid->getAngularVelocity())) : Vec3(0.0f);
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vec3 velocity) {
  if (btRigidBody* rigid = impl->DynamicRigid(id, "SetLinearVelocity")) rigid->setLinearVelocity(ToBt(velocity));
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 degreesPerSecond) {
  if (btRigidBody* rigid = impl->DynamicRigid(id, "SetAngularVelocity"))
    rigid->setAngularVelocity(ToBt(glm::radians(degreesPerSecond)));
}

void PhysicsWorld::AddForce(BodyId id, Vec3 force) {
  // Forces add up until the next Step, which uses and then clears them: 10 N on 2 kg over 0.02 s
  // adds 0.1 m/s. An impulse changes the velocity at once.
  if (btRigidBody* rigid = impl->DynamicRigid(id, "AddForce")) rigid->applyCentralForce(ToBt(force));
}

void PhysicsWorld::AddForceAtPosition(BodyId id, Vec3 force, Vec3 point) {
  if (btRigidBody* rigid = impl->DynamicRigid(id, "AddForceAtPosition"))
    rigid->applyForce(ToBt(force), ToBt(point) - rigid->getCenterOfMassPosition());
}

void PhysicsWorld::AddImpulse(BodyId id, Vec3 impulse) {
  if (btRigidBody* rigid = impl->DynamicRigid(id, "AddImpulse")) rigid->applyCentralImpulse(ToBt(impulse));
}

void PhysicsWorld::AddImpulseAtPosition(BodyId id, Vec3 impulse, Vec3 point) {
  if (btRigidBody* rigid = impl->DynamicRigid(id, "AddImpulseAtPosition"))
    rigid->applyImpulse(ToBt(impulse), ToBt(point) - rigid->getCenterOfMassPosition());
}

BodyKind PhysicsWorld::GetKind(BodyId id) const {
  const Body* body = impl->Find(id, "GetKind");
  // An unknown id also reads as Static; IsValid tells the two apart.
  return body ? body->kind : BodyKind::Static;
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
  Body* body = impl->Find(id, "SetKinematic");
  // There are just two targets, so a static body passed here becomes kinematic or dynamic as well.
  const BodyKind kind = kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
  if (!body || body->kind == kind) return;
  if (kind == BodyKind::Dynamic && body->shapes->HasMesh()) {
    Log::Error("PhysicsWorld::SetKinematic: a body with a mesh shape cannot be dynamic; it stays as it is");
    return;
  }
  // Bullet keeps static and moving bodies in different lists: take it out while it changes.
  impl->RemoveFromWorld(*body);
  body->kind = kind;
  impl->ApplyKind(*body);
  impl->AddToWorld(*body);
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
  Body* body = impl->Find(id, "SetUseGravity");
  if (!body || body->useGravity == useGravity) return;
  body->useGravity = useGravity;
  // A body asleep at rest would not respond to the change until something else woke it.
  body->rigid->activate(true);
  impl->ApplyGravity(*body);
}

int PhysicsWorld::GetLayer(BodyId id) const {
  const Body* body = impl->Find(id, "GetLayer");
  return body ? body->layer : 0;
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
  Body* body = impl->Find(id, "SetLayer");
  if (!body || body->layer == layer) return;
  if (!ValidLayer(layer)) {
    Log::Warning("PhysicsWorld::SetLayer: the layer is outside 0..31; the body keeps its layer");
    return;
  }
  // Re-adding gives the body its new broadphase group and drops the pairs the matrix now refuses.
  impl->RemoveFromWorld(*body);
  // Written between the two calls because the old layer finds the leaf to remove and the new one
  // chooses the tree and group.
  body->layer = layer;
  impl->AddToWorld(*body);
}

uint64_t PhysicsWorld::GetTree(BodyId id) const {
  const Body* body = impl->Find(id, "GetTree");
  return body ? body->tree : 0;
}

void PhysicsWorld::SetTree(BodyId id, uint64_t tree) {
  Body* body = impl->Find(id, "SetTree");
  if (!body || body->tree == tree) return;
  // As for a new layer: re-adding asks the filter again about every pair.
  impl->RemoveFromWorld(*body);
  body->tree = tree;
  impl->AddToWorld(*body);
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
  Body* body = impl->Find(id, "SetEnabled");
  if (!body || body->enabled == enabled) return;
  // Both calls are made in either direction, and one does nothing: when enabling, this one returns
  // because the flag is still false; when disabling, AddToWorld returns.
  impl->RemoveFromWorld(*body);
  body->enabled = enabled;
  if (enabled && body->kind == BodyKind::Dynamic) body->rigid->activate(true);
  impl->AddToWorld(*body);
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
  const Body* body = impl->Find(id, "IsEnabled");
  return body && body->enabled;
}

uint64_t PhysicsWorld::GetUserData(BodyId id) const {
  const Body* body = impl->Find(id, "GetUserData");
  return body ? body->userData : 0;
}

void PhysicsWorld::SetLayerName(int layer, std::string_view name) {
  if (!ValidLayer(layer)) {
    Log::Warning("PhysicsWorld::SetLayerName: the layer is outside 0..31");
    return;
  }
  impl->layerNames[layer] = name;
}

std::string_view PhysicsWorld::LayerName(int layer) const {
  return ValidLayer(layer) ? std::string_view(impl->layerNames[layer]) : std::string_view();
}

int PhysicsWorld::LayerFromName(std::string_view name) const {
  // A layer whose name is empty would otherwise match. If several layers share a name, the lowest
  // number is returned.
  if (name.empty()) return -1;
  const auto found = std::find(impl->layerNames.begin(), impl->layerNames.end(), name);
  return found == impl->layerNames.end() ? -1 : static_cast<int>(found - impl->layerNames.begin());
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Warning("PhysicsWorld::SetLayerCollision: a layer is outside 0..31");
    return;
  }
  // Leaves early when nothing changes, as adding every body of two layers again is costly.
  if (LayersCollide(a, b) == collide) return;
  const uint32_t bitA = 1u << a;
  const uint32_t bitB = 1u << b;
  // Both rows are kept symmetric: for layers 1 and 3, row 1 changes bit 3 and row 3 changes bit 1.
  // The same layer twice changes one bit, to the same value.
  impl->matrix[a] = collide ? impl->matrix[a] | bitB : impl->matrix[a] & ~bitB;
  impl->matrix[b] = collide ? impl->matrix[b] | bitA : impl->matrix[b] & ~bitA;
  // The broadphase only asks the filter about new overlaps: re-add the bodies of both layers so
  // pairs are dropped or found under the new rule.
  impl->bodies.ForEach([&](Body& body) {
    if (body.layer != a && body.layer != b) return;
    impl->RemoveFromWorld(body);
    impl->AddToWorld(body);
  });
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return ValidLayer(a) && ValidLayer(b) && (impl->matrix[a] & (1u << b)) != 0;
}

Vec3 PhysicsWorld::Gravity() const { return FromBt(impl->world.getGravity()); }

void PhysicsWorld::SetGravity(Vec3 gravity) {
  impl->world.setGravity(ToBt(gravity));
  // Bullet only updates awake bodies; sleeping ones must fall too once woken.
  impl->bodies.ForEach([&](Body& body) {
    // Bodies with gravity switched off keep the zero set by ApplyGravity.
    if (body.kind == BodyKind::Dynamic && body.useGravity) body.rigid->setGravity(ToBt(gravity));
  });
}

void PhysicsWorld::Step(float dt) {
  // The negated test also stops NaN.
  if (!(dt > 0)) {
    Log::Warning("PhysicsWorld::Step: the step must be longer than zero; nothing moved");
    return;
  }
  // Must come before the simulation, as trigger pairs are reported to the tracker from the near
  // callback while it runs.
  impl->pairs.Begin();
  // No substeps: one Bullet step of exactly dt.
  impl->world.stepSimulation(dt, 0, dt);

  impl->moved.clear();
  const auto& dynamicBodies = impl->world.DynamicBodies();
  impl->moved.reserve(static_cast<std::size_t>(dynamicBodies.size()));
  for (int i = 0; i < dynamicBodies.size(); ++i) {
    // Sleeping and kinematic bodies are left out, so `moved` lists active dynamic bodies, whether
    // or not their pose really changed.
    if (!dynamicBodies[i]->isActive() || dynamicBodies[i]->isKinematicObject()) continue;
    const BodyId id = bullet::BodyTable::IdOf(*dynamicBodies[i]);
    impl->moved.push_back(id);
    impl->Track(*impl->bodies.Find(id));
  }
  // One leaf re-placed per tree and step keeps the trees balanced as bodies move, as Bullet
  // does for its own broadphase.
  for (btDbvt& tree : impl->layerTrees) {
    if (tree.m_root != nullptr) tree.optimizeIncremental(1);
  }
  // Runs last, once the dispatcher holds this step's contacts.
  impl->pairs.Update(impl->dispatcher, impl->bodies);
}

std::span<const ContactEvent> PhysicsWorld::ContactEnters() const { return impl->pairs.ContactEnters(); }
std::span<const ContactEvent> PhysicsWorld::ContactExits() const { return impl->pairs.ContactExits(); }
std::span<const ContactEvent> PhysicsWorld::TriggerEnters() const { return impl->pairs.TriggerEnters(); }
std::span<const ContactEvent> PhysicsWorld::TriggerExits() const { return impl->pairs.TriggerExits(); }
// The span views a vector that the next Step clears and refills, so read it before then.
std::span<const BodyId> PhysicsWorld::MovedBodies() const { return impl->moved; }

}  // namespace engine
