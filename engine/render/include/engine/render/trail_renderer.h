#pragma once
// A trail behind a moving object (missiles): while emitting it keeps the object's positions of
// the last `time` seconds, drawn from the newest (start) to the oldest (end).
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
  struct Point {
    Vec3 position{0.0f};
    double time = 0.0;  // game time it was laid [s]
  };

  float time = 5.0f;  // how long a point stays [s]
  bool emitting = true;
  float startWidth = 1.0f;  // [m]
  float endWidth = 1.0f;    // [m]
  Vec4 startColor{1.0f};
  Vec4 endColor{1.0f};

  const std::vector<Point>& Points() const { return points; }
  // Drops every point (a pooled effect reused elsewhere).
  void Clear() { points.clear(); }
  // Lays a point at `position` now, as if the object had passed there (a tracer's start).
  void AddPosition(Vec3 position);

  void LateUpdate() override;
  void VisitFields(FieldVisitor& v) override;

private:
  std::vector<Point> points;  // oldest first
};

}  // namespace engine
