#pragma once
// Puts its object (normally the camera) at its rest position plus the shaker's offset, weaker
// with the distance from the shake's source and none beyond MaxDistance.
#include "engine/base/math.h"
#include "engine/core/component.h"

namespace game {

class DroneCameraEffectComponent : public engine::Behaviour {
public:
  void Start() override;
  void Update() override;

  void VisitFields(engine::FieldVisitor& v) override;

  float MaxDistance = 100.0f;      // [m] from the shake's source where the offset fades to none
  engine::Vec3 positionTmp{0.0f};  // the rest position: local under a parent, else world
};

}  // namespace game
