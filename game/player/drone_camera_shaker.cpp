/*
 * Keeps the state of one shake: Shake stores source and force, and Update fades the force and
 * derives the offset that effect components read.
 */
#include "game/player/drone_camera_shaker.h"

#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/time.h"
#include "game/player/drone_camera_effects.h"

namespace game {

namespace {
constexpr float kDecayRate = 5.0f;   // [1/s]
constexpr float kFrequency = 80.0f;  // [rad/s]
}  // namespace

void DroneCameraShaker::Start() { DroneCameraEffects::Shaker = this; }

void DroneCameraShaker::Update() {
  // The clamp stops a long frame from overshooting zero: 0.02 s removes 10% of the force, 0.2 s or
  // more removes all of it.
  forcePower += (engine::Vec3{0.0f} - forcePower) * engine::Clamp01(engine::Time::deltaTime() * kDecayRate);
  ShakeMagnitude = forcePower * static_cast<float>(std::cos(engine::Time::time() * kFrequency));
}

void DroneCameraShaker::Shake(engine::Vec3 power, engine::Vec3 position) {
  PositionShaker = position;
  // Replaces what is left of an earlier shake instead of adding to it.
  forcePower = -power;
}

void DroneCameraShaker::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "ShakeMult", ShakeMult);
  engine::Visit(v, "MaxDistance", MaxDistance);
  engine::Visit(v, "PositionShaker", PositionShaker);
  engine::Visit(v, "ShakeMagnitude", ShakeMagnitude);
  engine::Visit(v, "forcePower", forcePower);
}

}  // namespace game
