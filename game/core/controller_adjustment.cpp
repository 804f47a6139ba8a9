/*
 * Shows and hides the object holding the player's item and keeps references to two other
 * controllers. Start takes those references; GamePLay and CinematicsStartStat are also callable by
 * name through the method table.
 */
#include "game/core/controller_adjustment.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "game/core/application_controller.h"
#include "game/player/drone_camera_controller.h"

namespace game {

void ControllerAdjustment::Start() {
  _applicationController = ApplicationController::instance();
  droneCameraController = DroneCameraController::instance();
}

void ControllerAdjustment::GamePLay() {
  // Only itemParent is switched; itemRoot and currentItem are left as they are. An empty or
  // destroyed reference makes the call do nothing.
  if (engine::GameObject* item = itemParent.Get()) item->SetActive(true);
}

void ControllerAdjustment::CinematicsStartStat() {
  if (engine::GameObject* item = itemParent.Get()) item->SetActive(false);
}

const engine::MethodTable* ControllerAdjustment::GetMethods() const {
  // Built on the first call and shared by all instances, so the returned pointer stays valid. The
  // names are looked up as text: renaming a method means keeping its string or changing the
  // callers' data too.
  static const engine::MethodTable table = engine::MethodTable::Of<ControllerAdjustment>({
      {"GamePLay", &ControllerAdjustment::GamePLay},
      {"CinematicsStartStat", &ControllerAdjustment::CinematicsStartStat},
  });
  return &table;
}

void ControllerAdjustment::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "itemRoot", itemRoot);
  engine::Visit(v, "itemParent", itemParent);
  engine::Visit(v, "currentItem", currentItem);
  engine::Visit(v, "_applicationController", _applicationController);
  engine::Visit(v, "droneCameraController", droneCameraController);
  engine::Visit(v, "isNewWaypoints", isNewWaypoints);
}

}  // namespace game
