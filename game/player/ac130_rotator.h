#pragma once
// The gunship's orbit: the rig circles the point under the crosshair, one degree per second of
// game time (a full circle in 360 s). Off in the scene; Apply_Drone_Settings switches it on.
#include <functional>
#include <optional>

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace game {

class Ac130Rotator : public engine::Behaviour {
public:
  // The world point under the active crosshair (the hit-scan firer's TargetRotate), or none
  // while there is no firer; filled by the weapons.
  static inline std::function<std::optional<engine::Vec3>()> crosshairPoint;

  void Update() override;

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Vec3 Target{0.0f};  // the orbit's centre
};

}  // namespace game
