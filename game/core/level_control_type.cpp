/*
 * Copies the scene's control type into the application-wide selection on waking, replacing what
 * was selected before.
 */
#include "game/core/level_control_type.h"

#include "engine/core/field_visitor.h"
#include "game/core/application_controller.h"

namespace game {

void LevelControlType::Awake() { ApplicationController::SelectedControlType = controlType; }

void LevelControlType::VisitFields(engine::FieldVisitor& v) { engine::Visit(v, "controlType", controlType); }

}  // namespace game
