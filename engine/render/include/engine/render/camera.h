#pragma once
// A camera: how the world is projected onto the screen. The window draws through the main camera
// (the first enabled camera on an object tagged "MainCamera"); headless runs keep the model alone.
#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace engine {

class Camera : public Behaviour {
public:
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, perspective only [degrees]
  float orthographicSize = 5.0f;  // half the view's height, orthographic only [m]
  float nearClipPlane = 0.3f;     // [m]
  float farClipPlane = 1000.0f;   // [m]

  // The main camera of the current world, or nullptr.
  static Camera* main();

  void VisitFields(FieldVisitor& v) override;
};

// Registers the render components for content files.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
