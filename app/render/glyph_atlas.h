#pragma once
// Glyphs of one TrueType font rasterised on demand at the pixel sizes the interface asks for and
// packed into one single-channel texture. Needs a current OpenGL context.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/base/status.h"

struct _TTF_Font;

namespace render {

struct Glyph {
  glm::vec4 uv{0.0f};    // min x, min y (the glyph's bottom), max x, max y in the atlas
  glm::ivec2 size{0};    // [px]; 0 for blanks
  glm::ivec2 offset{0};  // from the pen on the baseline to the bitmap's top left [px], y up
  int advance = 0;       // [px]
};

struct FontMetrics {
  int ascent = 0;   // [px] above the baseline
  int descent = 0;  // [px], negative: below it
  int lineSkip = 0;
};

class GlyphAtlas {
public:
  // Opens the font file; the status names it when it cannot be read.
  static engine::Result<std::unique_ptr<GlyphAtlas>> Create(const std::string& fontPath);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The font at `pixelSize` (1..256); nullptr when it cannot be opened.
  _TTF_Font* Font(int pixelSize);
  FontMetrics Metrics(int pixelSize);
  // The glyph of `codepoint`, rasterised the first time. When the atlas has no room left the
  // glyph comes back blank and Full() says so until Clear().
  const Glyph& Get(int pixelSize, char32_t codepoint);
  int Kerning(int pixelSize, char32_t previous, char32_t codepoint);

  bool Full() const { return full_; }
  // Forgets every glyph, so the next frame packs only what it shows.
  void Clear();
  unsigned Texture() const { return texture_; }

  static constexpr int kSize = 1024;  // the atlas texture's width and height [px]

private:
  GlyphAtlas() = default;

  std::string path_;
  std::map<int, _TTF_Font*> fonts_;
  std::map<std::pair<int, char32_t>, Glyph> glyphs_;
  unsigned texture_ = 0;
  // Shelf packing: glyphs fill a row left to right; a new row starts below the tallest.
  glm::ivec2 pen_{1, 1};
  int rowHeight_ = 0;
  bool full_ = false;
};

}  // namespace render
