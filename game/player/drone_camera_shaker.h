#pragma once
// The one shaker of a scene: holds a force that decays at 5 per second and turns it into the
// offset the shaken objects take, oscillating at 80 radians per second.
#include "engine/base/math.h"
#include "engine/core/component.h"

namespace game {

class DroneCameraShaker : public engine::Behaviour {
public:
  void Start() override;
  void Update() override;

  // Sets the shake's source and its force (the force is applied reversed).
  void Shake(engine::Vec3 power, engine::Vec3 position);

  void VisitFields(engine::FieldVisitor& v) override;

  float ShakeMult = 0.1f;             // set by each weapon before it shakes
  float MaxDistance = 100.0f;         // [m] kept for the scene; the effect components have their own
  engine::Vec3 PositionShaker{0.0f};  // where the last shake came from
  engine::Vec3 ShakeMagnitude{0.0f};  // the offset of this frame, before fall-off and ShakeMult
  engine::Vec3 forcePower{0.0f};      // the decaying force
};

}  // namespace game
