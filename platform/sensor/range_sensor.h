#pragma once
// A range sensor: finds the objects whose colliders lie within SensorRange of its object, on the
// layers it detects. Each Pulse is one sphere overlap at the sensor's position; its own object and
// children are never detected, and an object with several colliders in range counts once. The
// object detected is the collider's own (not its rigid body's); distances are between positions.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace engine {
class Collider;
}

namespace platform {

class RangeSensor : public engine::Behaviour {
public:
  RangeSensor();
  RangeSensor(const RangeSensor& other);

  float SensorRange = 10.0f;               // [m]
  uint32_t DetectsOnLayers = 0xffffffffu;  // layer mask
  bool IgnoreTriggerColliders = false;

  // Pulses and returns the detected object nearest the sensor, or nullptr when none.
  engine::GameObject* GetNearestDetection();
  // Refreshes DetectedObjects.
  void Pulse();
  // Objects found by the last pulse, nearest first; valid until the next pulse.
  const std::vector<engine::GameObject*>& DetectedObjects() const { return detected; }

  void VisitFields(engine::FieldVisitor& v) override;

private:
  std::vector<engine::GameObject*> detected;  // reserved; pulses do not allocate once warm
  std::vector<float> distances;               // of detected[i] [m], for the ordering
  std::vector<engine::Collider*> colliders;   // room for one overlap
};

// Registers the sensor components for content files.
void RegisterSensorTypes(engine::TypeRegistry& registry);

}  // namespace platform
