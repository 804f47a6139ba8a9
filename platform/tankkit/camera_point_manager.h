#pragma once
// The tank kit's camera points: places on a vehicle where the view sits (behind the hull, at the
// gun sight, ...). One point is current; the manager keeps the view camera on it, and a switch
// moves the view to the next point. The point marked as the gun camera is the gun view: entering
// or leaving it is the gun camera's mode switch, which the kit reports through a hook the game
// fills.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace platform::tankkit {

class CameraPointManager : public engine::Behaviour {
public:
  // Called on every switch into or out of the gun view, by any manager; empty: nothing is told.
  static inline void (*gunCameraSwitched)() = nullptr;

  void Start() override;
  void LateUpdate() override;

  // The next point that still exists, after the last one the first; the view moves there at once.
  void SwitchToNextPoint();
  // Whether the current point is the gun camera's.
  bool InGunView() const { return gunCameraPoint >= 0 && currentPoint == gunCameraPoint; }
  // The object the view follows: viewCamera, or the main camera's object when that is empty.
  engine::GameObject* ViewCamera() const;

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  std::vector<engine::Ref<engine::GameObject>> cameraPoints;
  int currentPoint = 0;
  int gunCameraPoint = -1;  // index into cameraPoints; -1: the vehicle has no gun view
  engine::Ref<engine::GameObject> viewCamera;

private:
  // Puts the view camera on the current point; nothing when either is missing.
  void PlaceView() const;
};

// Registers the tank kit's components for content files.
void RegisterTankKitTypes(engine::TypeRegistry& registry);

}  // namespace platform::tankkit
