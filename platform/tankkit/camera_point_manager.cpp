/*
 * Keeps a camera on one of several points of a vehicle. PlaceView copies the current point's
 * position and rotation to the camera, at start, after each frame's movement and right after a
 * switch. SwitchToNextPoint moves currentPoint on and reports changes into or out of the gun view.
 */
#include "platform/tankkit/camera_point_manager.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/render/camera.h"

namespace platform::tankkit {

void CameraPointManager::Start() {
  // An index from content may not fit the list; the first point is used instead.
  if (currentPoint < 0 || currentPoint >= static_cast<int>(cameraPoints.size())) currentPoint = 0;
  PlaceView();
}

// The vehicle moves during the frame; the view catches up after it.
void CameraPointManager::LateUpdate() { PlaceView(); }

void CameraPointManager::SwitchToNextPoint() {
  const int count = static_cast<int>(cameraPoints.size());
  int next = -1;
  // Wraps around and tries the current point last: with 3 points and currentPoint 2 the order is
  // 0, 1, 2. Unset points are skipped, and a sole remaining point is simply chosen again.
  for (int step = 1; step <= count; ++step) {
    const int candidate = (currentPoint + step) % count;
    if (cameraPoints[static_cast<size_t>(candidate)].Get() != nullptr) {
      next = candidate;
      break;
    }
  }
  if (next < 0) {
    engine::Log::Warning("CameraPointManager on " + gameObject().name + ": no camera point to switch to");
    return;
  }
  const bool wasGunView = InGunView();
  currentPoint = next;
  PlaceView();
  // Called after the camera has been placed, so the listener finds the new view in effect. A
  // switch between two points outside the gun view does not call it.
  if (InGunView() != wasGunView && gunCameraSwitched != nullptr) gunCameraSwitched();
}

engine::GameObject* CameraPointManager::ViewCamera() const {
  if (engine::GameObject* camera = viewCamera.Get()) return camera;
  engine::Camera* main = engine::Camera::main();
  return main != nullptr ? &main->gameObject() : nullptr;
}

void CameraPointManager::PlaceView() const {
  // Start resets a bad index to 0, but an empty list has no point 0 either, so the range is
  // checked here too.
  if (currentPoint < 0 || currentPoint >= static_cast<int>(cameraPoints.size())) return;
  const engine::GameObject* point = cameraPoints[static_cast<size_t>(currentPoint)].Get();
  engine::GameObject* camera = ViewCamera();
  // With the point or the camera gone, the view stays where it was.
  if (point == nullptr || camera == nullptr) return;
  camera->transform().SetPositionAndRotation(point->transform().Position(), point->transform().Rotation());
}

const engine::MethodTable* CameraPointManager::GetMethods() const {
  // Built on the first call and shared by all instances.
  static const engine::MethodTable table = engine::MethodTable::Of<CameraPointManager>({
      {"SwitchToNextPoint", &CameraPointManager::SwitchToNextPoint},
  });
  return &table;
}

void CameraPointManager::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "cameraPoints", cameraPoints);
  engine::Visit(v, "currentPoint", currentPoint);
  engine::Visit(v, "gunCameraPoint", gunCameraPoint);
  engine::Visit(v, "viewCamera", viewCamera);
}

void RegisterTankKitTypes(engine::TypeRegistry& registry) { registry.Register<CameraPointManager>(); }

}  // namespace platform::tankkit
