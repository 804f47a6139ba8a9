#pragma once
// The interface of one frame as triangles in screen pixels, in drawing order, split into batches
// only where the texture changes (the atlas, a raw image's texture). Filled images (bars, rings)
// are cut here: an axis fill keeps part of the rectangle, a radial fill the wedge it sweeps; a
// sliced sprite is drawn as up to nine pieces, each cut the same way.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace render {

struct UiVertex {
  glm::vec2 position;  // [px], origin bottom left
  glm::vec2 uv;
  glm::u8vec4 colour;  // RGBA, not premultiplied; multiplies the texture
};

struct UiBatch {
  unsigned texture = 0;  // GL texture name
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

// How much of an image shows.
struct UiFill {
  engine::FillMethod method = engine::FillMethod::Horizontal;
  float amount = 1.0f;
  int origin = 0;
  bool clockwise = true;
};

// Where an image's pixels come from: `uv` at its bottom left (x, y) and top right (z, w). With a
// border, the region is a tile of 2 * border + 1 texels a side drawn in nine slices: the border
// unscaled at each side [px], the middle texel stretched (and left out when `hollow`).
struct UiSource {
  glm::vec4 uv{0.0f};
  int border = 0;
  bool hollow = false;
};

class UiMesh {
public:
  void Clear();

  // Later triangles sample `texture`; a batch starts when it changes.
  void UseTexture(unsigned texture);
  // The part of `rect` that `fill` shows.
  void AddImage(const engine::Rect& rect, const UiSource& source, glm::u8vec4 colour, const UiFill& fill = {});

  std::span<const UiVertex> Vertices() const { return vertices_; }
  std::span<const std::uint32_t> Indices() const { return indices_; }
  std::span<const UiBatch> Batches() const { return batches_; }

private:
  // A convex polygon cut to `piece`, its uv read off its place in `piece` (whose corners have
  // `uv`).
  void AddPolygon(std::span<const glm::vec2> polygon, const engine::Rect& piece, glm::vec4 uv, glm::u8vec4 colour);

  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<UiBatch> batches_;
};

}  // namespace render
