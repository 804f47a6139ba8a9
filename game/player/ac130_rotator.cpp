/*
 * Yaws the rig around Target a little each frame, turning its place and its rotation by the same
 * angle so it keeps facing the centre the same way.
 */
#include "game/player/ac130_rotator.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/core/game_controller.h"

namespace game {

namespace {
constexpr float kDegreesPerSecond = 1.0f;
}  // namespace

void Ac130Rotator::Update() {
  // The centre follows the crosshair even while paused.
  if (crosshairPoint) {
    if (const std::optional<engine::Vec3> point = crosshairPoint()) Target = *point;
  }
  if (GameController::gameStatus() == GameStatus::PAUSED) return;
  engine::Transform& rig = transform();
  const engine::Quat turn = engine::AngleAxis(engine::Time::deltaTime() * kDegreesPerSecond, engine::kUp);
  // A 0.02 s frame turns 0.02 degrees; only the offset from Target is rotated, so the turn changes
  // neither radius nor height.
  rig.SetPositionAndRotation(Target + turn * (rig.Position() - Target), turn * rig.Rotation());
}

void Ac130Rotator::VisitFields(engine::FieldVisitor& v) { engine::Visit(v, "Target", Target); }

}  // namespace game
