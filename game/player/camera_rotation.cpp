/*
 * Each frame closes a share of the angle left between camera and body, so the turn slows as it
 * nears its goal.
 */
#include "game/player/camera_rotation.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {

namespace {
constexpr float kFollowRate = 3.0f;  // [1/s]
}  // namespace

void CameraRotation::Update() {
  if (!enableCameraRotation || !cam || !body) return;
  engine::Transform& camera = cam->transform();
  // A 0.02 s frame covers 0.02 * 3 = 0.06 of the remaining turn.
  camera.SetRotation(
      engine::Slerp(camera.Rotation(), body->transform().Rotation(), engine::Time::deltaTime() * kFollowRate));
}

void CameraRotation::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "enableCameraRotation", enableCameraRotation);
  engine::Visit(v, "cam", cam);
  engine::Visit(v, "body", body);
}

}  // namespace game
