/*
 * Turns an object toward Target, using world up; with no target and no main camera it keeps its
 * rotation.
 */
#include "game/player/look_at_camera.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace game {

void LookAtCamera::Awake() {
  if (!Target) {
    // Chosen once: a later change of main camera is not followed.
    if (engine::Camera* camera = engine::Camera::main()) Target = &camera->gameObject();
  }
  if (!IsEnemy) Face();
}

void LookAtCamera::Update() { Face(); }

void LookAtCamera::Face() {
  if (engine::GameObject* target = Target.Get()) transform().LookAt(target->transform().Position(), engine::kUp);
}

void LookAtCamera::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "Target", Target);
  engine::Visit(v, "IsEnemy", IsEnemy);
  engine::Visit(v, "parent", parent);
}

}  // namespace game
