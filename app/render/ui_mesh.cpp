#include "app/render/ui_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include <glm/common.hpp>

namespace render {
namespace {

using engine::FillMethod;
using engine::Rect;
using glm::vec2;

constexpr float kPi = std::numbers::pi_v<float>;

float Degrees(float degrees) { return degrees * kPi / 180.0f; }

// Where a ray from `centre` (inside `rect` or on its edge) at `angle` leaves the rectangle.
vec2 OnBoundary(const Rect& rect, vec2 centre, float angle) {
  const vec2 direction{std::cos(angle), std::sin(angle)};
  float t = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 2; ++axis) {
    // Directions along an edge (a rounding error away from zero) leave through the other axis.
    if (direction[axis] > 1e-6f) t = std::min(t, (rect.max[axis] - centre[axis]) / direction[axis]);
    if (direction[axis] < -1e-6f) t = std::min(t, (rect.min[axis] - centre[axis]) / direction[axis]);
  }
  return glm::clamp(centre + direction * t, rect.min, rect.max);
}

// A radial fill: the point it turns round, the angle it starts at and how far it turns
// (radians; negative is clockwise, as the screen's y points up).
struct Sweep {
  vec2 centre;
  float start;
  float turn;
};

Sweep RadialSweep(const Rect& rect, const UiFill& fill) {
  const int origin = ((fill.origin % 4) + 4) % 4;
  const float direction = fill.clockwise ? -1.0f : 1.0f;
  const vec2 mid = rect.Center();
  switch (fill.method) {
    case FillMethod::Radial90: {
      // Corners from the bottom left, clockwise; each sweeps the quarter that points inwards.
      const std::array<vec2, 4> corners{rect.min, vec2{rect.min.x, rect.max.y}, rect.max, vec2{rect.max.x, rect.min.y}};
      const std::array<float, 4> low{0.0f, -90.0f, 180.0f, 90.0f};
      const float start = fill.clockwise ? low[origin] + 90.0f : low[origin];
      return {corners[origin], Degrees(start), direction * Degrees(90.0f) * fill.amount};
    }
    case FillMethod::Radial180: {
      // Edges bottom, right, top, left; each sweeps the half that points inwards.
      const std::array<vec2, 4> edges{vec2{mid.x, rect.min.y}, vec2{rect.max.x, mid.y}, vec2{mid.x, rect.max.y},
                                      vec2{rect.min.x, mid.y}};
      const std::array<float, 4> low{0.0f, 90.0f, 180.0f, 270.0f};
      const float start = fill.clockwise ? low[origin] + 180.0f : low[origin];
      return {edges[origin], Degrees(start), direction * Degrees(180.0f) * fill.amount};
    }
    default: {
      // From the centre, starting towards the bottom, right, top or left edge.
      const std::array<float, 4> start{-90.0f, 0.0f, 90.0f, 180.0f};
      return {mid, Degrees(start[origin]), direction * Degrees(360.0f) * fill.amount};
    }
  }
}

}  // namespace

void UiMesh::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

void UiMesh::UseTexture(unsigned texture) {
  if (!batches_.empty() && batches_.back().texture == texture) return;
  if (!batches_.empty() && batches_.back().indexCount == 0) {
    batches_.back().texture = texture;
    return;
  }
  batches_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), 0});
}

void UiMesh::AddImage(const Rect& rect, glm::vec4 uv, glm::u8vec4 colour, UiKind kind, const UiFill& fill) {
  const vec2 size = rect.Size();
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
  const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  if (!(amount > 0.0f)) return;
  Rect shown = rect;
  if (amount < 1.0f && (fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical)) {
    // Origin 0 grows from the left (bottom), 1 from the right (top).
    const int axis = fill.method == FillMethod::Horizontal ? 0 : 1;
    if (fill.origin == 1) {
      shown.min[axis] = rect.max[axis] - size[axis] * amount;
    } else {
      shown.max[axis] = rect.min[axis] + size[axis] * amount;
    }
  } else if (amount < 1.0f) {
    AddRadial(rect, uv, colour, kind, {fill.method, amount, fill.origin, fill.clockwise});
    return;
  }
  const std::array<vec2, 4> corners{shown.min, vec2{shown.max.x, shown.min.y}, shown.max,
                                    vec2{shown.min.x, shown.max.y}};
  AddPolygon(rect, uv, colour, kind, corners);
}

void UiMesh::AddRadial(const Rect& rect, glm::vec4 uv, glm::u8vec4 colour, UiKind kind, const UiFill& fill) {
  const Sweep sweep = RadialSweep(rect, fill);
  const float extent = std::abs(sweep.turn);
  const float sign = sweep.turn < 0.0f ? -1.0f : 1.0f;
  // The corners the sweep passes, in the order it passes them, lie between its two edges.
  std::array<std::pair<float, vec2>, 4> passed{};
  size_t count = 0;
  for (vec2 corner : {rect.min, vec2{rect.max.x, rect.min.y}, rect.max, vec2{rect.min.x, rect.max.y}}) {
    const vec2 out = corner - sweep.centre;
    if (std::abs(out.x) < 1e-3f && std::abs(out.y) < 1e-3f) continue;  // the corner it turns round
    const float angle = std::remainder(sign * (std::atan2(out.y, out.x) - sweep.start), 2.0f * kPi);
    const float along = angle < 0.0f ? angle + 2.0f * kPi : angle;
    if (!(along > 1e-5f && along < extent - 1e-5f)) continue;
    size_t at = count++;  // kept in order as they come
    for (; at > 0 && passed[at - 1].first > along; --at) passed[at] = passed[at - 1];
    passed[at] = {along, corner};
  }
  std::array<vec2, 7> fan{};
  size_t n = 0;
  fan[n++] = sweep.centre;
  fan[n++] = OnBoundary(rect, sweep.centre, sweep.start);
  for (size_t i = 0; i < count; ++i) fan[n++] = passed[i].second;
  fan[n++] = OnBoundary(rect, sweep.centre, sweep.start + sweep.turn);
  AddPolygon(rect, uv, colour, kind, std::span<const vec2>(fan.data(), n));
}

void UiMesh::AddPolygon(const Rect& rect, glm::vec4 uv, glm::u8vec4 colour, UiKind kind, std::span<const vec2> points) {
  if (batches_.empty()) UseTexture(0);
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  const vec2 size = rect.Size();
  for (vec2 p : points) {
    const vec2 t = (p - rect.min) / size;
    vertices_.push_back({p, glm::mix(vec2{uv.x, uv.y}, vec2{uv.z, uv.w}, t), size, colour, static_cast<float>(kind)});
  }
  for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
    indices_.insert(indices_.end(), {first, first + i, first + i + 1});
  }
  batches_.back().indexCount = static_cast<std::uint32_t>(indices_.size()) - batches_.back().firstIndex;
}

}  // namespace render
