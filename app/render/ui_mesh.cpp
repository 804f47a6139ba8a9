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

// A convex polygon of a few points: a triangle or a rectangle cut by one rectangle has at most 8.
struct Polygon {
  std::array<vec2, 10> points{};
  size_t count = 0;

  void Add(vec2 p) { points[count++] = p; }
  std::span<const vec2> View() const { return {points.data(), count}; }
};

// The part of `polygon` inside `rect` (one edge of the rectangle at a time).
Polygon Clip(const Polygon& polygon, const Rect& rect) {
  Polygon in = polygon;
  for (int axis = 0; axis < 2; ++axis) {
    for (int side = 0; side < 2; ++side) {
      const float bound = side == 0 ? rect.min[axis] : rect.max[axis];
      auto inside = [&](vec2 p) { return side == 0 ? p[axis] >= bound : p[axis] <= bound; };
      Polygon out;
      for (size_t i = 0; i < in.count; ++i) {
        const vec2 a = in.points[i];
        const vec2 b = in.points[(i + 1) % in.count];
        if (inside(a)) out.Add(a);
        if (inside(a) != inside(b)) out.Add(glm::mix(a, b, (bound - a[axis]) / (b[axis] - a[axis])));
      }
      in = out;
      if (in.count < 3) return {};
    }
  }
  return in;
}

// The region a fill shows, as convex polygons.
std::vector<Polygon> Shown(const Rect& rect, const UiFill& fill) {
  const vec2 size = rect.Size();
  auto box = [](const Rect& r) {
    Polygon p;
    for (vec2 corner : {r.min, vec2{r.max.x, r.min.y}, r.max, vec2{r.min.x, r.max.y}}) p.Add(corner);
    return p;
  };
  if (fill.amount >= 1.0f) return {box(rect)};
  if (fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical) {
    // Origin 0 grows from the left (bottom), 1 from the right (top).
    const int axis = fill.method == FillMethod::Horizontal ? 0 : 1;
    Rect shown = rect;
    if (fill.origin == 1) {
      shown.min[axis] = rect.max[axis] - size[axis] * fill.amount;
    } else {
      shown.max[axis] = rect.min[axis] + size[axis] * fill.amount;
    }
    return {box(shown)};
  }
  // Swept in the unit square and stretched onto the rectangle, so a share of the turn is the same
  // share of the way round whatever the aspect (half a corner's sweep ends at the far corner).
  const Rect unit{vec2(0.0f), vec2(1.0f)};
  const Sweep sweep = RadialSweep(unit, fill);
  const float extent = std::abs(sweep.turn);
  const float sign = sweep.turn < 0.0f ? -1.0f : 1.0f;
  // The corners the sweep passes, in the order it passes them, split it into triangles whose
  // far sides lie on the square's edges.
  std::array<std::pair<float, vec2>, 4> passed{};
  size_t count = 0;
  for (vec2 corner : {vec2{0, 0}, vec2{1, 0}, vec2{1, 1}, vec2{0, 1}}) {
    const vec2 out = corner - sweep.centre;
    if (std::abs(out.x) < 1e-6f && std::abs(out.y) < 1e-6f) continue;  // the corner it turns round
    const float angle = std::remainder(sign * (std::atan2(out.y, out.x) - sweep.start), 2.0f * kPi);
    const float along = angle < 0.0f ? angle + 2.0f * kPi : angle;
    if (!(along > 1e-5f && along < extent - 1e-5f)) continue;
    size_t at = count++;  // kept in order as they come
    for (; at > 0 && passed[at - 1].first > along; --at) passed[at] = passed[at - 1];
    passed[at] = {along, corner};
  }
  std::vector<vec2> rim{OnBoundary(unit, sweep.centre, sweep.start)};
  for (size_t i = 0; i < count; ++i) rim.push_back(passed[i].second);
  rim.push_back(OnBoundary(unit, sweep.centre, sweep.start + sweep.turn));
  auto place = [&](vec2 q) { return rect.min + q * size; };
  std::vector<Polygon> triangles;
  for (size_t i = 0; i + 1 < rim.size(); ++i) {
    Polygon t;
    t.Add(place(sweep.centre));
    t.Add(place(rim[i]));
    t.Add(place(rim[i + 1]));
    triangles.push_back(t);
  }
  return triangles;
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

void UiMesh::AddImage(const Rect& rect, const UiSource& source, glm::u8vec4 colour, const UiFill& fill) {
  const vec2 size = rect.Size();
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
  UiFill clamped = fill;
  clamped.amount = std::clamp(fill.amount, 0.0f, 1.0f);
  if (!(clamped.amount > 0.0f)) return;
  const std::vector<Polygon> shown = Shown(rect, clamped);
  if (source.border <= 0) {
    for (const Polygon& polygon : shown) AddPolygon(polygon.View(), rect, source.uv, colour);
    return;
  }
  // Nine slices: each side's border unscaled, the middle texel of the tile stretched between.
  const auto b = static_cast<float>(source.border);
  const float n = 2.0f * b + 1.0f;
  const std::array<float, 6> tile{0.0f, b / n, (b + 0.5f) / n, (b + 0.5f) / n, (b + 1.0f) / n, 1.0f};
  const std::array<float, 4> xs{rect.min.x, rect.min.x + b, rect.max.x - b, rect.max.x};
  const std::array<float, 4> ys{rect.min.y, rect.min.y + b, rect.max.y - b, rect.max.y};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (source.hollow && i == 1 && j == 1) continue;
      const Rect piece{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}};
      if (!(piece.Size().x > 0.0f) || !(piece.Size().y > 0.0f)) continue;
      const glm::vec4 uv{
          glm::mix(source.uv.x, source.uv.z, tile[2 * i]), glm::mix(source.uv.y, source.uv.w, tile[2 * j]),
          glm::mix(source.uv.x, source.uv.z, tile[2 * i + 1]), glm::mix(source.uv.y, source.uv.w, tile[2 * j + 1])};
      for (const Polygon& polygon : shown) {
        const Polygon cut = Clip(polygon, piece);
        if (cut.count >= 3) AddPolygon(cut.View(), piece, uv, colour);
      }
    }
  }
}

void UiMesh::AddPolygon(std::span<const vec2> polygon, const Rect& piece, glm::vec4 uv, glm::u8vec4 colour) {
  if (batches_.empty()) UseTexture(0);
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  const vec2 size = piece.Size();
  for (vec2 p : polygon) {
    const vec2 t = (p - piece.min) / size;
    vertices_.push_back({p, glm::mix(vec2{uv.x, uv.y}, vec2{uv.z, uv.w}, t), colour});
  }
  for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i)
    indices_.insert(indices_.end(), {first, first + i, first + i + 1});
  batches_.back().indexCount = static_cast<std::uint32_t>(indices_.size()) - batches_.back().firstIndex;
}

}  // namespace render
