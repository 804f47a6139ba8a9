/*
 * Grows a particle system's start size step by step until it reaches full size.
 */
#include "game/player/increase_particle_size.h"

#include "engine/core/field_visitor.h"
#include "game/core/game_controller.h"

namespace game {

namespace {
constexpr float kStartSize = 1.0f;  // [m]
constexpr float kFullSize = 15.0f;  // [m]
constexpr float kGrowth = 0.15f;    // [m] a physics step
}  // namespace

void IncreaseParticleSize::Start() {
  if (!particleSystem) {
    Refuse("has no particleSystem");
    return;
  }
  particleSystem->startSize = kStartSize;
}

void IncreaseParticleSize::FixedUpdate() {
  // Halted steps add nothing, and growth later continues from the size reached.
  if (IsHalted(GameController::gameStatus())) return;
  engine::ParticleSystem* particles = particleSystem.Get();
  // The size is tested before adding, so growth from 1 takes 94 steps and ends near 15.1.
  if (particles != nullptr && particles->startSize < kFullSize) particles->startSize += kGrowth;
}

void IncreaseParticleSize::VisitFields(engine::FieldVisitor& v) { engine::Visit(v, "particleSystem", particleSystem); }

}  // namespace game
