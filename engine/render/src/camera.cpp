/*
 * Converts points between world, viewport and screen space from the object's transform, the lens
 * fields and the size of the target. The screen conversions are the viewport ones combined with
 * pixelRect, and the rays are built on ViewportToWorldPoint. Nothing is cached, so a changed
 * field, transform or screen size takes effect at the next call.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/render_texture.h"

namespace engine {

Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  GameObject* object = World::Current().FindWithTag("MainCamera");
  if (object == nullptr) return nullptr;
  Camera* camera = object->GetComponent<Camera>();
  return camera != nullptr && camera->isActiveAndEnabled() ? camera : nullptr;
}

Vec4 Camera::pixelRect() const {
  const RenderTexture* target = targetTexture.Get();
  const Vec2 size = target != nullptr ? Vec2(static_cast<float>(target->width), static_cast<float>(target->height))
                                      : Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // The rect's fractions scale with the target: {0.5, 0, 0.5, 1} on 1920 x 1080 gives {960, 0,
  // 960, 1080}, the right half.
  return {rect.x * size.x, rect.y * size.y, rect.z * size.x, rect.w * size.y};
}

float Camera::aspect() const {
  const Vec4 pixels = pixelRect();
  // An empty height falls back to a square view rather than dividing by zero.
  return pixels.w > 0.0f ? pixels.z / pixels.w : 1.0f;
}

Vec2 Camera::HalfExtentAt(float depth) const {
  // With a 60 degree view at depth 10, tan(30°) gives a half height of about 5.77 m. Orthographic
  // views ignore the depth.
  const float halfHeight = orthographic ? orthographicSize : depth * std::tan(glm::radians(fieldOfView) * 0.5f);
  return {halfHeight * aspect(), halfHeight};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Transform& t = transform();
  // Only position and rotation enter here, so scaling the object does not change the view.
  const Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  // Behind a perspective camera the point flips, as through a pinhole.
  const Vec2 half = HalfExtentAt(orthographic ? 1.0f : local.z);
  // At the camera's own depth a perspective view has no extent; the point then lands on the
  // centre, 0.5, instead of dividing by zero.
  const float x = half.x != 0.0f ? local.x / half.x : 0.0f;
  const float y = half.y != 0.0f ? local.y / half.y : 0.0f;
  return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Vec2 half = HalfExtentAt(viewport.z);
  // Maps 0..1 to -1..1 before scaling: x = 0.75 lies half of half.x to the right of the centre.
  const Vec3 local{(viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y, viewport.z};
  const Transform& t = transform();
  return t.Position() + t.Rotation() * local;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  const Vec4 pixels = pixelRect();
  return {pixels.z > 0.0f ? (screen.x - pixels.x) / pixels.z : 0.0f,
          pixels.w > 0.0f ? (screen.y - pixels.y) / pixels.w : 0.0f, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  const Vec4 pixels = pixelRect();
  return {pixels.x + viewport.x * pixels.z, pixels.y + viewport.y * pixels.w, viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
  const Vec3 origin = ViewportToWorldPoint(Vec3(viewport, nearClipPlane));
  // One metre out rather than the near plane, so a near plane at 0 still gives a direction.
  const Vec3 direction = orthographic
                             ? transform().Forward()
                             : glm::normalize(ViewportToWorldPoint(Vec3(viewport, 1.0f)) - transform().Position());
  return {origin, direction};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  // The depth of 0 is a filler, as only x and y are kept; ViewportPointToRay supplies its own
  // depths.
  return ViewportPointToRay(Vec2(ScreenToViewportPoint(Vec3(screen, 0.0f))));
}

void Camera::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  Visit(v, "orthographic", orthographic);
  Visit(v, "fieldOfView", fieldOfView);
  Visit(v, "orthographicSize", orthographicSize);
  Visit(v, "nearClipPlane", nearClipPlane);
  Visit(v, "farClipPlane", farClipPlane);
  Visit(v, "rect", rect);
  Visit(v, "targetTexture", targetTexture);
}

}  // namespace engine
