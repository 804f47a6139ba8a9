/*
 * Guards access to the line's points by index and visits its fields after those of Renderer.
 */
#include "engine/render/line_renderer.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {

// Logs as well as tests, so call it once per access; the error names the object, the index and the
// count.
bool InRange(const LineRenderer& line, int index) {
  if (index >= 0 && index < line.positionCount()) return true;
  Log::Error("LineRenderer on '" + line.gameObject().name + "': no point " + std::to_string(index) + " of " +
             std::to_string(line.positionCount()));
  return false;
}

}  // namespace

void LineRenderer::SetPositionCount(int count) {
  // A negative count clears the line; cast to size_t unclamped, it would ask for an enormous size.
  positions.resize(static_cast<size_t>(std::max(count, 0)), Vec3(0.0f));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (InRange(*this, index)) positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return InRange(*this, index) ? positions[static_cast<size_t>(index)] : Vec3(0.0f);
}

void LineRenderer::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  Visit(v, "positions", positions);
  Visit(v, "useWorldSpace", useWorldSpace);
  Visit(v, "startWidth", startWidth);
  Visit(v, "endWidth", endWidth);
  Visit(v, "startColor", startColor);
  Visit(v, "endColor", endColor);
}

}  // namespace engine
