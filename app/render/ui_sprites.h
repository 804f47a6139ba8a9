#pragma once
// The sprites an image may name (docs/content.md lists them), each a shape drawn in code: signed
// distances in pixels give every edge one smooth pixel at the size it is drawn. The interface
// rasterises a sprite once per pixel size into its atlas; rounded rectangles and frames, whose
// middle is plain, are drawn as nine slices of a small tile, so a panel of any size costs a
// tile. The line art (crosshair, brackets, arrows) gets a dark rim that keeps it visible on
// bright ground.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>

namespace render {

enum class SpriteShape : std::uint8_t {
  Solid,
  RoundedRect,
  RoundedFrame,
  Circle,
  Ring,
  Crosshair,
  Brackets,
  ArrowUp,
  ArrowDown,
  ArrowLeft,
  ArrowRight,
  Diamond,
  Bullets,
  Missile,
};

// The shape of the sprite called `name` (empty: Solid, the plain colour), or nullopt. Each shape
// has a plain name ("Circle"); the drone HUD's sprites ("sprites/hud_button_shoot.png") are
// drawn as the shapes that stand for them.
std::optional<SpriteShape> SpriteNamed(std::string_view name);

// What the atlas rasterises for a sprite drawn at `size` pixels: a bitmap of `bitmapSize`, and
// for sliced shapes the `border` pixels at each side that are drawn unscaled round one middle
// texel that stretches. `lineWidth` and `cornerRadius` [px] come from the drawn size, so a tile
// looks as the whole shape would.
struct SpriteRaster {
  SpriteShape shape = SpriteShape::Solid;
  glm::ivec2 bitmapSize{0};
  int border = 0;       // 0: the bitmap is the whole sprite, stretched to the drawn size
  bool hollow = false;  // the middle slice is empty: nothing to draw there
  float lineWidth = 0.0f;
  float cornerRadius = 0.0f;

  bool operator<(const SpriteRaster& o) const;
};

SpriteRaster PlanSprite(SpriteShape shape, glm::vec2 size);
// The sprite's pixels as RGBA, top row first: white where it is, its rim black.
std::vector<glm::u8vec4> Rasterize(const SpriteRaster& raster);

}  // namespace render
