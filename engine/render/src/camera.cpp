#include "engine/render/camera.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  GameObject* object = World::Current().FindWithTag("MainCamera");
  if (object == nullptr) return nullptr;
  Camera* camera = object->GetComponent<Camera>();
  return camera != nullptr && camera->isActiveAndEnabled() ? camera : nullptr;
}

void Camera::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  Visit(v, "orthographic", orthographic);
  Visit(v, "fieldOfView", fieldOfView);
  Visit(v, "orthographicSize", orthographicSize);
  Visit(v, "nearClipPlane", nearClipPlane);
  Visit(v, "farClipPlane", farClipPlane);
}

void RegisterRenderTypes(TypeRegistry& registry) { registry.Register<Camera>(); }

}  // namespace engine
