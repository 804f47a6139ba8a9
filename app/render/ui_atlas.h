#pragma once
// One RGBA texture holding all the interface draws but raw images: a white texel for plain
// colours, the glyphs of the interface font at the pixel sizes asked for, and the sprites at
// their drawn sizes, each rasterised the first time it is asked for and packed in shelves. So
// everything but a raw image draws from one texture, with one fragment shader that only samples.
// Needs a current OpenGL context.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/render/ui_sprites.h"
#include "engine/base/status.h"

struct _TTF_Font;

namespace render {

struct Glyph {
  glm::vec4 uv{0.0f};    // at the bitmap's bottom left (x, y) and top right (z, w)
  glm::ivec2 size{0};    // [px]; 0 for blanks
  glm::ivec2 offset{0};  // from the pen on the baseline to the bitmap's top left [px], y up
  int advance = 0;       // [px]
};

struct FontMetrics {
  int ascent = 0;   // [px] above the baseline
  int descent = 0;  // [px], negative: below it
  int lineSkip = 0;
};

// Where a sprite's pixels lie in the atlas.
struct SpriteTile {
  glm::vec4 uv{0.0f};  // the bitmap's bottom left and top right, as Glyph::uv
  SpriteRaster raster;
};

class UiAtlas {
public:
  // Opens the font file; the status names it when it cannot be read.
  static engine::Result<std::unique_ptr<UiAtlas>> Create(const std::string& fontPath);
  ~UiAtlas();
  UiAtlas(const UiAtlas&) = delete;
  UiAtlas& operator=(const UiAtlas&) = delete;

  // The font at `pixelSize` (1..256); nullptr when it cannot be opened.
  _TTF_Font* Font(int pixelSize);
  FontMetrics Metrics(int pixelSize);
  int Kerning(int pixelSize, char32_t previous, char32_t codepoint);
  // The glyph of `codepoint`, rasterised the first time. When the atlas has no room left, what
  // does not fit comes back blank and Full() says so until Clear().
  const Glyph& GlyphOf(int pixelSize, char32_t codepoint);
  // The sprite drawn at `size` pixels.
  SpriteTile Sprite(SpriteShape shape, glm::vec2 size);

  bool Full() const { return full_; }
  // Forgets every glyph and sprite, so the next frame packs only what it shows; a full atlas
  // below its largest size doubles its sides first.
  void Clear();
  unsigned Texture() const { return texture_; }

  // The texture's width and height [px]: the first is ample for a HUD's glyphs and sprites, and
  // clearing a larger one cost the first frame a noticeable part of its time.
  static constexpr int kFirstSize = 1024;
  static constexpr int kLargestSize = 2048;

private:
  UiAtlas() = default;
  // Packs `pixels` (top row first) and gives the region's uv as Glyph::uv; nullopt when full.
  std::optional<glm::vec4> Pack(glm::ivec2 size, const std::vector<glm::u8vec4>& pixels);
  // Gives the texture size_ x size_ texels, all transparent black.
  void Allocate();

  std::string path_;
  std::map<int, _TTF_Font*> fonts_;
  std::map<std::pair<int, char32_t>, Glyph> glyphs_;
  std::map<SpriteRaster, glm::vec4> sprites_;
  glm::vec4 white_{0.0f};  // the centre of the white texel
  unsigned texture_ = 0;
  int size_ = kFirstSize;
  glm::ivec2 pen_{1, 1};
  int rowHeight_ = 0;
  bool full_ = false;
};

}  // namespace render
