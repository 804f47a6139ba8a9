#pragma once
// A particle effect that grows while play runs: its start size goes from 1 up past 15 by 0.15
// a physics step (15 after 94 steps), then stays.
#include "engine/core/component.h"
#include "engine/render/particle_system.h"

namespace game {

class IncreaseParticleSize : public engine::Behaviour {
public:
  void Start() override;
  void FixedUpdate() override;

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Ref<engine::ParticleSystem> particleSystem;
};

}  // namespace game
