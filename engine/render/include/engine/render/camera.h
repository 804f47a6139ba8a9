#pragma once
// A camera: how the world is projected onto the screen. The window draws through the main camera
// (the first enabled camera on an object tagged "MainCamera"); headless runs keep the model alone.
// The camera looks along its object's forward (+z) with its up (+y); screen points are pixels
// from the bottom left of the screen, viewport points 0..1 across the camera's rectangle, and the
// z of either is the distance in front of the camera along its forward [m].
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace engine {

class RenderTexture;

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{kForward};  // unit length
};

class Camera : public Behaviour {
public:
  bool orthographic = false;
  float fieldOfView = 60.0f;          // vertical, perspective only [degrees]
  float orthographicSize = 5.0f;      // half the view's height, orthographic only [m]
  float nearClipPlane = 0.3f;         // [m]
  float farClipPlane = 1000.0f;       // [m]
  Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height of the screen it draws on, 0..1
  Ref<RenderTexture> targetTexture;   // drawn into this instead of the screen when set

  // The main camera of the current world, or nullptr.
  static Camera* main();

  // The pixels it draws on: x, y, width, height, from the screen size (or the target texture).
  Vec4 pixelRect() const;
  // Width over height of pixelRect.
  float aspect() const;

  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  // The ray from the near plane through that point: along forward when orthographic, away from
  // the camera's position otherwise.
  Ray ViewportPointToRay(Vec2 viewport) const;
  Ray ScreenPointToRay(Vec2 screen) const;

  void VisitFields(FieldVisitor& v) override;

private:
  // Half the view's width and height at distance `depth` in front of the camera [m].
  Vec2 HalfExtentAt(float depth) const;
};

}  // namespace engine
