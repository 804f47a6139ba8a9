#pragma once
// Turns the camera towards the rotation of a body, easing at 3 per second, while switched on.
#include "engine/core/component.h"
#include "engine/render/camera.h"

namespace game {

class CameraRotation : public engine::Behaviour {
public:
  void Update() override;

  void VisitFields(engine::FieldVisitor& v) override;

  bool enableCameraRotation = false;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::GameObject> body;  // whose rotation the camera follows
};

}  // namespace game
