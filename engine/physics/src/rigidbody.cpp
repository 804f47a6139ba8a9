/*
 * Ties a component's settings to its body in the physics world. Enabling registers the component
 * with the physics system; disabling or destruction unregisters it. Body access goes through
 * Body(), so without a valid body velocities read zero, pushes do nothing and the pose comes from
 * the transform. Pushes of all kinds end in AddForceAtPosition, which turns them into a force or
 * an impulse.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"

namespace engine {

// The registration is not copied: it belongs to the other component, and the copy gets its own
// through OnEnable.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other),
      mass(other.mass),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      drag(other.drag),
      angularDrag(other.angularDrag) {}

Rigidbody::~Rigidbody() {
  if (system != nullptr) system->Unregister(*this);
}

// Fills in the id and returns its world, or nullptr when unregistered or when the id is not valid;
// use the id only after a non-null return.
PhysicsWorld* Rigidbody::Body(BodyId& body) const {
  if (system == nullptr) return nullptr;
  body = system->BodyOf(*this);
  return system->physicsWorld().IsValid(body) ? &system->physicsWorld() : nullptr;
}

Vec3 Rigidbody::velocity() const {
  BodyId body;
  const PhysicsWorld* world = Body(body);
  return world != nullptr ? world->GetLinearVelocity(body) : Vec3(0.0f);
}

void Rigidbody::velocity(Vec3 value) {
  BodyId body;
  if (PhysicsWorld* world = Body(body)) world->SetLinearVelocity(body, value);
}

Vec3 Rigidbody::angularVelocity() const {
  BodyId body;
  const PhysicsWorld* world = Body(body);
  return world != nullptr ? world->GetAngularVelocity(body) : Vec3(0.0f);
}

void Rigidbody::angularVelocity(Vec3 degreesPerSecond) {
  BodyId body;
  if (PhysicsWorld* world = Body(body)) world->SetAngularVelocity(body, degreesPerSecond);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) { AddForceAtPosition(force, position(), mode); }

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 point, ForceMode mode) {
  BodyId body;
  PhysicsWorld* world = Body(body);
  if (world == nullptr) return;
  // AddForce passes position(), read from this same pose, so the exact comparison holds and its
  // push adds no spin.
  const bool central = point == world->GetTransform(body).position;
  switch (mode) {
    // The world takes forces, so mass is multiplied in first: mass 2 and acceleration 3 give a
    // force of 6.
    case ForceMode::Acceleration: force *= mass; [[fallthrough]];
    case ForceMode::Force:
      central ? world->AddForce(body, force) : world->AddForceAtPosition(body, force, point);
      break;
    case ForceMode::VelocityChange: force *= mass; [[fallthrough]];
    case ForceMode::Impulse:
      central ? world->AddImpulse(body, force) : world->AddImpulseAtPosition(body, force, point);
      break;
  }
}

void Rigidbody::AddExplosionForce(float force, Vec3 origin, float radius, float upwardsModifier, ForceMode mode) {
  const Vec3 centre = position();
  // Lowering the source tilts the push upwards; the cut-off below still measures from the real
  // origin.
  const Vec3 from = origin - Vec3(0.0f, upwardsModifier, 0.0f);
  const Vec3 away = centre - from;
  const float distance = glm::length(away);
  if (radius > 0.0f && glm::length(centre - origin) > radius) return;
  // Fades linearly: radius 10 and distance 4 give 0.6. The lowered source can lie beyond the
  // radius, where the clamp gives 0 instead of a pull. A radius of zero or less means full force
  // at any distance.
  const float falloff = radius > 0.0f ? 1.0f - std::min(distance / radius, 1.0f) : 1.0f;
  // At the very centre there is no direction to push in: straight up.
  const Vec3 direction = distance > 1e-5f ? away / distance : kUp;
  AddForce(direction * (force * falloff), mode);
}

void Rigidbody::MovePosition(Vec3 target) {
  transform().SetPosition(target);
  if (system != nullptr) system->MovedByBody(*this, target, transform().Rotation());
}

void Rigidbody::MoveRotation(Quat target) {
  transform().SetRotation(target);
  if (system != nullptr) system->MovedByBody(*this, transform().Position(), target);
}

Vec3 Rigidbody::position() const {
  BodyId body;
  const PhysicsWorld* world = Body(body);
  return world != nullptr ? world->GetTransform(body).position : transform().Position();
}

Quat Rigidbody::rotation() const {
  BodyId body;
  const PhysicsWorld* world = Body(body);
  return world != nullptr ? world->GetTransform(body).rotation : transform().Rotation();
}

void Rigidbody::OnEnable() {
  if (PhysicsSystem* physics = PhysicsSystem::Of(gameObject().world())) physics->Register(*this);
}

void Rigidbody::OnDisable() {
  if (system != nullptr) system->Unregister(*this);
}

void Rigidbody::OnDestroyRequested() {
  if (system != nullptr) system->DestroyRequested(*this);
}

void Rigidbody::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  Visit(v, "mass", mass);
  Visit(v, "useGravity", useGravity);
  Visit(v, "isKinematic", isKinematic);
  Visit(v, "drag", drag);
  Visit(v, "angularDrag", angularDrag);
}

}  // namespace engine
