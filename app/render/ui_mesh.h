#pragma once
// The interface of one frame as triangles in screen pixels, in drawing order, split into batches
// only where the texture of a raw image changes. Filled images (bars, rings) are cut here: an
// axis fill keeps part of the rectangle, a radial fill the wedge of the rectangle it sweeps.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace render {

// What the fragment shader does with a vertex: sample the batch's texture, a glyph's coverage,
// or draw a shape in code across the rectangle. The shapes are the named sprites (ui_sprites.h).
enum class UiKind : std::uint8_t {
  Texture,
  Glyph,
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
};

struct UiVertex {
  glm::vec2 position;  // [px], origin bottom left
  glm::vec2 uv;        // texture coordinates, or 0..1 across a shape's whole rectangle
  glm::vec2 size;      // the shape's whole rectangle [px], so a cut shape keeps its form
  glm::u8vec4 colour;  // RGBA, not premultiplied
  float kind;          // a UiKind
};

struct UiBatch {
  unsigned texture = 0;  // GL texture of the Texture kind; 0 for none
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

class UiMesh {
public:
  void Clear();

  // Later triangles sample `texture` (a GL name, 0 for none); a batch starts when it changes.
  void UseTexture(unsigned texture);
  // The part of `rect` that `fill` shows; `uv` (min x, min y, max x, max y) spans the whole rect.
  void AddImage(const engine::Rect& rect, glm::vec4 uv, glm::u8vec4 colour, UiKind kind, const UiFill& fill = {});

  std::span<const UiVertex> Vertices() const { return vertices_; }
  std::span<const std::uint32_t> Indices() const { return indices_; }
  std::span<const UiBatch> Batches() const { return batches_; }

private:
  // A convex polygon (or a fan round its first point) inside `rect`, its uv read off the position.
  void AddPolygon(const engine::Rect& rect, glm::vec4 uv, glm::u8vec4 colour, UiKind kind,
                  std::span<const glm::vec2> points);
  void AddRadial(const engine::Rect& rect, glm::vec4 uv, glm::u8vec4 colour, UiKind kind, const UiFill& fill);

  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<UiBatch> batches_;
};

}  // namespace render
