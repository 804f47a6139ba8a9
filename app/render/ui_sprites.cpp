/*
 * Draws the interface's sprites from formulas instead of image files. A name becomes a shape
 * through SpriteNamed, PlanSprite settles the bitmap's size, border and stroke for the size on
 * screen, and Rasterize fills that bitmap by measuring each pixel centre's signed distance to the
 * shape, negative inside. The SpriteRaster passed between the last two is also a map key, so
 * whatever changes the pixels must be part of it and of its ordering.
 */
#include "app/render/ui_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace render {
namespace {

using glm::vec2;

constexpr int kLargest = 256;  // [px] a whole sprite larger than this is stretched from this size

// `extent` is half the box's size, rounding included. With extent (3, 2) and no radius, the point
// (5, 0) gives 2 and the centre gives -2, the distance to the nearest edge.
float Box(vec2 p, vec2 extent, float radius) {
  const vec2 q = glm::abs(p) - extent + radius;
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Pointing up, filling a box of `size`.
float Triangle(vec2 p, vec2 size) {
  const vec2 h = size * 0.5f;
  // The outward normal of the right-hand slope; abs(p.x) folds the left slope onto it. The larger
  // of the distances to slope and base is the result, so both sides of `size` must be above 0 for
  // the normal to exist.
  const vec2 n = glm::normalize(vec2(size.y, h.x));
  return std::max(glm::dot(vec2(std::abs(p.x), p.y - h.y), n), -h.y - p.y);
}

// The signed distance [px] from `p` (from the bitmap's centre, y up) to the shape's edge.
float Distance(const SpriteRaster& r, vec2 p, vec2 size) {
  // A 32 x 20 bitmap gives h = (15, 9) and s = 9. Sizes taken from s keep their proportions in a
  // bitmap that is not square.
  const vec2 h = glm::max(size * 0.5f - 1.0f, vec2(0.5f));  // a pixel's room for the soft edge
  const float s = std::min(h.x, h.y);
  const float line = r.lineWidth;
  switch (r.shape) {
    case SpriteShape::Solid: return -1.0f;
    case SpriteShape::RoundedRect: return Box(p, h, r.cornerRadius);
    case SpriteShape::RoundedFrame:
      // The stroke is a band around an outline inset by half its width, which puts its outer edge
      // on h.
      return std::abs(Box(p, h - line * 0.5f, std::max(r.cornerRadius - line * 0.5f, 0.0f))) - line * 0.5f;
    case SpriteShape::Circle: return glm::length(p) - s;
    // With s = 15 and a line of 2.5 the band runs from radius 12.5 to 15.
    case SpriteShape::Ring: return std::abs(glm::length(p) - (s - line * 0.5f)) - line * 0.5f;
    case SpriteShape::Crosshair: {
      vec2 q = glm::abs(p);
      if (q.y > q.x) std::swap(q.x, q.y);  // every arm as the one along +x
      const float gap = s * 0.32f;
      // The arm runs from gap to s along +x, 8 to 25 for s = 25; the line below adds the dot in
      // the middle.
      const float arm = Box(q - vec2((gap + s) * 0.5f, 0.0f), vec2((s - gap) * 0.5f, line * 0.5f), 0.0f);
      return std::min(arm, glm::length(p) - line * 0.75f);
    }
    case SpriteShape::Brackets: {
      // All four corners fold onto the top right one, where two bars with their outer edges on h
      // form an L.
      const vec2 q = glm::abs(p);
      const float arm = s * 0.45f;
      const float across = Box(q - vec2(h.x - arm * 0.5f, h.y - line * 0.5f), vec2(arm * 0.5f, line * 0.5f), 0.0f);
      const float down = Box(q - vec2(h.x - line * 0.5f, h.y - arm * 0.5f), vec2(line * 0.5f, arm * 0.5f), 0.0f);
      return std::min(across, down);
    }
    case SpriteShape::ArrowUp: return Triangle(p, 2.0f * h);
    case SpriteShape::ArrowDown: return Triangle({p.x, -p.y}, 2.0f * h);
    // The point is turned, not the triangle: the left tip (-h.x, 0) becomes (0, h.x), the apex,
    // and so the box's sides swap as well.
    case SpriteShape::ArrowLeft: return Triangle({p.y, -p.x}, 2.0f * vec2(h.y, h.x));
    case SpriteShape::ArrowRight: return Triangle({-p.y, p.x}, 2.0f * vec2(h.y, h.x));
    case SpriteShape::Diamond: {
      const vec2 q = glm::abs(p);
      // The edge joins (h.x, 0) and (0, h.y), and dividing by the length of h turns the line's
      // equation into pixels. For h = (3, 4) the centre gives -12 / 5 = -2.4 and the point (3, 0)
      // gives 0.
      return (q.x * h.y + q.y * h.x - h.x * h.y) / glm::length(h);
    }
    case SpriteShape::Bullets: {
      // Three rounds side by side, each a case under a pointed tip.
      float d = 1e9f;
      for (float x : {-s * 0.55f, 0.0f, s * 0.55f}) {
        // The case spans -0.9 s to 0.3 s in height and the tip 0.3 s to 0.8 s, equally wide, so
        // they meet without a step.
        const float body = Box(p - vec2(x, -s * 0.3f), {s * 0.14f, s * 0.6f}, s * 0.03f);
        const float tip = Triangle(p - vec2(x, s * 0.55f), {s * 0.28f, s * 0.5f});
        d = std::min({d, body, tip});
      }
      return d;
    }
    case SpriteShape::Missile: {
      // An upright body with a round nose and swept fins at its tail.
      const float body = Box(p - vec2(0.0f, s * 0.1f), {s * 0.17f, s * 0.8f}, s * 0.17f);
      // The fins span -0.9 s to -0.2 s and the body starts at -0.7 s, so they overlap and the min
      // joins them into one outline.
      const float fins = Triangle(p - vec2(0.0f, -s * 0.55f), {s * 1.1f, s * 0.7f});
      return std::min(body, std::max(fins, -p.y - s * 0.9f));
    }
  }
  return -1.0f;
}

// The line art and icons that lie over the world.
bool HasRim(SpriteShape shape) {
  switch (shape) {
    case SpriteShape::Crosshair:
    case SpriteShape::Brackets:
    case SpriteShape::ArrowUp:
    case SpriteShape::ArrowDown:
    case SpriteShape::ArrowLeft:
    case SpriteShape::ArrowRight:
    case SpriteShape::Bullets:
    case SpriteShape::Missile: return true;
    default: return false;
  }
}

}  // namespace

// Names match exactly, case included, and many share a shape. An unknown name gives nullopt,
// leaving the fallback to the caller.
std::optional<SpriteShape> SpriteNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, SpriteShape> kSprites[] = {
      {"", SpriteShape::Solid},
      {"RoundedRect", SpriteShape::RoundedRect},
      {"RoundedFrame", SpriteShape::RoundedFrame},
      {"Circle", SpriteShape::Circle},
      {"Ring", SpriteShape::Ring},
      {"Crosshair", SpriteShape::Crosshair},
      {"Brackets", SpriteShape::Brackets},
      {"ArrowUp", SpriteShape::ArrowUp},
      {"ArrowDown", SpriteShape::ArrowDown},
      {"ArrowLeft", SpriteShape::ArrowLeft},
      {"ArrowRight", SpriteShape::ArrowRight},
      {"Diamond", SpriteShape::Diamond},
      {"Bullets", SpriteShape::Bullets},
      {"Missile", SpriteShape::Missile},
      // The drone HUD and the markers.
      {"sprites/hud_bar_back.png", SpriteShape::RoundedRect},
      {"sprites/hud_bar_fill.png", SpriteShape::RoundedRect},
      {"sprites/hud_button_shoot.png", SpriteShape::Circle},
      {"sprites/hud_button_thermal.png", SpriteShape::RoundedRect},
      {"sprites/hud_button_weapon.png", SpriteShape::RoundedRect},
      {"sprites/hud_box_griffin.png", SpriteShape::RoundedFrame},
      {"sprites/hud_compass_needle.png", SpriteShape::ArrowUp},
      {"sprites/hud_crosshair_minigun.png", SpriteShape::Crosshair},
      {"sprites/hud_crosshair_griffin.png", SpriteShape::Crosshair},
      {"sprites/hud_crosshair_homing.png", SpriteShape::Ring},
      {"sprites/hud_crosshair_redline.png", SpriteShape::Solid},
      {"sprites/hud_triangles_locking.png", SpriteShape::Brackets},
      {"sprites/hud_triangles_locked.png", SpriteShape::Brackets},
      {"sprites/hud_fire_minigun.png", SpriteShape::Bullets},
      {"sprites/hud_fire_griffin.png", SpriteShape::Missile},
      {"sprites/hud_fire_homing.png", SpriteShape::Missile},
      {"sprites/hud_icon_minigun.png", SpriteShape::Bullets},
      {"sprites/hud_icon_griffin.png", SpriteShape::Missile},
      {"sprites/hud_icon_homing.png", SpriteShape::Missile},
      {"sprites/hud_icon_reload.png", SpriteShape::Ring},
      {"sprites/marker_arrow.png", SpriteShape::ArrowUp},
      {"sprites/marker_enemy.png", SpriteShape::Diamond},
      {"sprites/marker_friend.png", SpriteShape::Diamond},
      {"sprites/marker_soldier.png", SpriteShape::Diamond},
  };
  for (const auto& [spriteName, shape] : kSprites) {
    if (spriteName == name) return shape;
  }
  return std::nullopt;
}

// The floats are compared exactly, which works as a key because PlanSprite rounds them to
// quarters.
bool SpriteRaster::operator<(const SpriteRaster& o) const {
  return std::tie(shape, bitmapSize.x, bitmapSize.y, border, hollow, lineWidth, cornerRadius) <
         std::tie(o.shape, o.bitmapSize.x, o.bitmapSize.y, o.border, o.hollow, o.lineWidth, o.cornerRadius);
}

SpriteRaster PlanSprite(SpriteShape shape, vec2 size) {
  SpriteRaster r;
  r.shape = shape;
  // The same half side, less the pixel for the soft edge, that Distance derives from an unsliced
  // bitmap.
  const float s = std::max(std::min(size.x, size.y) * 0.5f - 1.0f, 0.5f);
  // Whole pixels and quarter pixels, so sizes that differ by a rounding share a bitmap.
  auto quarter = [](float v) { return std::round(v * 4.0f) / 4.0f; };
  r.cornerRadius = quarter(std::min(s * 0.6f, 16.0f));
  // Strokes never go below 2 px, so they stay visible on small sprites; a frame's also stops at 4
  // px.
  r.lineWidth = quarter(shape == SpriteShape::RoundedFrame ? std::clamp(s * 0.05f, 2.0f, 4.0f)
                        : shape == SpriteShape::Ring       ? std::max(2.0f, s * 0.16f)
                                                           : std::max(2.0f, s * 0.08f));
  if (shape == SpriteShape::Solid) {
    r.bitmapSize = {1, 1};  // the atlas's white texel
    return r;
  }
  if (shape == SpriteShape::RoundedRect || shape == SpriteShape::RoundedFrame) {
    // The border must hold the whole corner, the spare pixel and the soft edge. A 200 x 40
    // rectangle has s = 19, radius 11.5 and border 14, so its tile is 29 x 29 and serves any
    // larger size with the same radius and stroke. A 200 x 4 one needs 10 px for its border of 4
    // and falls through to a whole bitmap.
    const int border = static_cast<int>(std::ceil(std::max(r.cornerRadius, r.lineWidth) + 2.0f));
    if (std::min(size.x, size.y) >= static_cast<float>(2 * border + 2)) {
      r.border = border;
      r.bitmapSize = glm::ivec2(2 * border + 1);
      r.hollow = shape == SpriteShape::RoundedFrame;
      return r;
    }
  }
  // Each axis is limited by itself: 600 x 100 becomes 256 x 100, stretched back in width when
  // drawn. The lower limit keeps a size of 0 from giving an empty bitmap.
  r.bitmapSize = glm::clamp(glm::ivec2(glm::round(size)), glm::ivec2(1), glm::ivec2(kLargest));
  return r;
}

std::vector<glm::u8vec4> Rasterize(const SpriteRaster& raster) {
  const glm::ivec2 n = raster.bitmapSize;
  const vec2 size(n);
  std::vector<glm::u8vec4> pixels(static_cast<size_t>(n.x) * n.y);
  for (int y = 0; y < n.y; ++y) {
    for (int x = 0; x < n.x; ++x) {
      // Samples the pixel's centre. Row 0 is the top while y points up, so the rows of a bitmap 3
      // high lie at 1, 0 and -1.
      const vec2 p{static_cast<float>(x) + 0.5f - size.x * 0.5f, size.y * 0.5f - (static_cast<float>(y) + 0.5f)};
      const float d = Distance(raster, p, size);
      // Approximates how much of the pixel is covered: half on the edge itself, all from half a
      // pixel inside, none from half a pixel outside.
      const float inside = std::clamp(0.5f - d, 0.0f, 1.0f);
      float alpha = inside;
      float white = 1.0f;
      if (HasRim(raster.shape)) {
        // A black rim at 60 % lies under the white shape, full to 1 px outside the edge and gone
        // at 2 px; it keeps the art readable on bright ground and stays black under any tint.
        const float rim = std::clamp(2.0f - d, 0.0f, 1.0f) * 0.6f;
        alpha = inside + rim * (1.0f - inside);
        // The colour is not premultiplied, so the white share is divided by alpha. On the edge
        // inside = 0.5 and rim = 0.6 give alpha 0.8 and white 0.625. The test avoids 0 / 0 on
        // clear pixels.
        white = alpha > 0.0f ? inside / alpha : 1.0f;
      }
      const auto w = static_cast<std::uint8_t>(std::lround(white * 255.0f));
      pixels[static_cast<size_t>(y) * n.x + x] = {w, w, w, static_cast<std::uint8_t>(std::lround(alpha * 255.0f))};
    }
  }
  return pixels;
}

}  // namespace render
