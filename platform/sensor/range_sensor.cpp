/*
 * Collects the objects around a sensor into a list sorted by distance. Pulse does the work: it
 * overlaps a sphere, skips the sensor's own hierarchy and duplicates, and inserts the rest into
 * two parallel vectors. GetNearestDetection pulses and takes the front of that list.
 */
#include "platform/sensor/range_sensor.h"

#include <algorithm>
#include <bit>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace platform {
namespace {

// Detections a sensor holds without growing; a crowd larger than this grows it once.
constexpr size_t kReserved = 32;

// Climbs from the candidate to its root, so children at any depth are recognised.
bool IsSelfOrBelow(const engine::Transform& candidate, const engine::Transform& self) {
  for (const engine::Transform* t = &candidate; t != nullptr; t = t->Parent()) {
    if (t == &self) return true;
  }
  return false;
}

}  // namespace

RangeSensor::RangeSensor() {
  detected.reserve(kReserved);
  distances.reserve(kReserved);
  // Resized rather than reserved, because the vector's size is the room the overlap may fill.
  colliders.resize(kReserved);
}

// Copies the settings only; the new sensor has no detections until its own first pulse.
RangeSensor::RangeSensor(const RangeSensor& other)
    : Behaviour(other),
      SensorRange(other.SensorRange),
      DetectsOnLayers(other.DetectsOnLayers),
      IgnoreTriggerColliders(other.IgnoreTriggerColliders) {
  detected.reserve(kReserved);
  distances.reserve(kReserved);
  colliders.resize(kReserved);
}

engine::GameObject* RangeSensor::GetNearestDetection() {
  Pulse();
  return detected.empty() ? nullptr : detected.front();
}

void RangeSensor::Pulse() {
  detected.clear();
  distances.clear();
  const engine::Transform& self = transform();
  const engine::Vec3 origin = self.Position();
  const auto triggers = IgnoreTriggerColliders ? engine::QueryTriggers::Ignore : engine::QueryTriggers::Collide;
  int found = engine::Physics::OverlapSphere(origin, SensorRange, colliders, DetectsOnLayers, triggers);
  // A full buffer may have left colliders out: grow it and look again.
  while (static_cast<size_t>(found) == colliders.size()) {
    // With 40 colliders in range, the first look fills all 32 places; the second has 64, finds 40
    // and ends the loop.
    colliders.resize(colliders.size() * 2);
    found = engine::Physics::OverlapSphere(origin, SensorRange, colliders, DetectsOnLayers, triggers);
  }
  for (int i = 0; i < found; ++i) {
    engine::GameObject& object = colliders[i]->gameObject();
    if (IsSelfOrBelow(object.transform(), self)) continue;
    if (std::find(detected.begin(), detected.end(), &object) != detected.end()) continue;
    const float distance = glm::length(object.transform().Position() - origin);
    // Kept nearest first.
    const auto at = std::upper_bound(distances.begin(), distances.end(), distance);
    // Both vectors take the new entry at the same index, which keeps distances[i] matched to
    // detected[i]. With distances 2, 5, 9 a new 5 goes to index 2, after its equal.
    detected.insert(detected.begin() + (at - distances.begin()), &object);
    distances.insert(at, distance);
  }
}

void RangeSensor::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "SensorRange", SensorRange);
  // Stored as a signed number: -1 detects on every layer.
  int layers = std::bit_cast<int>(DetectsOnLayers);
  engine::Visit(v, "DetectsOnLayers", layers);
  // Copied back after the visit, so that a visitor which writes the field changes the mask.
  DetectsOnLayers = std::bit_cast<uint32_t>(layers);
  engine::Visit(v, "IgnoreTriggerColliders", IgnoreTriggerColliders);
}

void RegisterSensorTypes(engine::TypeRegistry& registry) { registry.Register<RangeSensor>(); }

}  // namespace platform
