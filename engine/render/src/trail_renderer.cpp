/*
 * Keeps a trail of timed points for a moving object: each late update drops the expired ones,
 * whether or not it is emitting, then may add the current position.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

void TrailRenderer::LateUpdate() {
  const double now = World::Current().time.time;
  // With time at 2, a point added at 3.0 goes once now reaches 5.0.
  std::erase_if(points, [&](const Point& p) { return now - p.time >= time; });
  const Vec3 position = transform().Position();
  // An object at rest adds no duplicates until its last point expires and the list is empty.
  if (emitting && (points.empty() || points.back().position != position)) points.push_back({position, now});
}

void TrailRenderer::AddPosition(Vec3 position) { points.push_back({position, World::Current().time.time}); }

void TrailRenderer::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  Visit(v, "time", time);
  Visit(v, "emitting", emitting);
  Visit(v, "startWidth", startWidth);
  Visit(v, "endWidth", endWidth);
  Visit(v, "startColor", startColor);
  Visit(v, "endColor", endColor);
}

}  // namespace engine
