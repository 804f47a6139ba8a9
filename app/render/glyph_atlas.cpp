/*
 * Keeps a font open per pixel size and a cached glyph per size and character. Get draws a missing
 * glyph through SDL_ttf, trims it to its ink, finds room on the current shelf and uploads its
 * coverage to the texture. Once a glyph does not fit, Full stays set until Clear restarts the
 * packing. Sizes are clamped alike in Font and Get, so both agree on the key.
 */
#include "app/render/glyph_atlas.h"

#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include <glm/common.hpp>

#include "engine/base/log.h"

namespace render {

engine::Result<std::unique_ptr<GlyphAtlas>> GlyphAtlas::Create(const std::string& fontPath) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    return {engine::Status::Failed(std::string("the font library did not start: ") + TTF_GetError()), {}};
  }
  std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
  atlas->path_ = fontPath;
  // Opening one size now reports a bad path at creation; fonts otherwise open on first use.
  if (atlas->Font(16) == nullptr) {
    return {engine::Status::Failed("cannot open the interface font " + fontPath + ": " + TTF_GetError()), {}};
  }
  glGenTextures(1, &atlas->texture_);
  glBindTexture(GL_TEXTURE_2D, atlas->texture_);
  // Zeroed so the gaps between glyphs hold no coverage when linear filtering reads into them.
  const std::vector<std::uint8_t> blank(static_cast<size_t>(kSize) * kSize, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, blank.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return {{}, std::move(atlas)};
}

GlyphAtlas::~GlyphAtlas() {
  for (auto& [size, font] : fonts_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

TTF_Font* GlyphAtlas::Font(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 256);
  auto found = fonts_.find(pixelSize);
  if (found != fonts_.end()) return found->second;
  TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
  if (font != nullptr) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // A failure is stored too, as nullptr, so a size that cannot be opened is not tried again on
  // each call.
  fonts_[pixelSize] = font;
  return font;
}

FontMetrics GlyphAtlas::Metrics(int pixelSize) {
  TTF_Font* font = Font(pixelSize);
  if (font == nullptr) return {};
  return {TTF_FontAscent(font), TTF_FontDescent(font), TTF_FontLineSkip(font)};
}

int GlyphAtlas::Kerning(int pixelSize, char32_t previous, char32_t codepoint) {
  TTF_Font* font = Font(pixelSize);
  return font == nullptr ? 0 : TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint);
}

const Glyph& GlyphAtlas::Get(int pixelSize, char32_t codepoint) {
  pixelSize = std::clamp(pixelSize, 1, 256);
  // The entry goes in before the glyph is drawn, so the early returns below leave a cached blank
  // and the character is not tried again until Clear. References into a std::map survive later
  // insertions.
  auto [entry, added] = glyphs_.try_emplace({pixelSize, codepoint});
  Glyph& glyph = entry->second;
  if (!added) return glyph;
  TTF_Font* font = Font(pixelSize);
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (font == nullptr || TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
    return glyph;  // a blank
  }
  glyph.advance = advance;
  SDL_Surface* drawn = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  if (drawn == nullptr) return glyph;
  SDL_Surface* cell = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (cell == nullptr) return glyph;
  // The cell spans the font's ascent to its descent from the pen; keep only the inked part.
  const auto* pixels = static_cast<const std::uint8_t*>(cell->pixels);
  // The box starts inside out, so the first inked pixel sets both corners; if there is none,
  // high.x stays -1.
  glm::ivec2 low{cell->w, cell->h}, high{-1, -1};
  for (int y = 0; y < cell->h; ++y) {
    for (int x = 0; x < cell->w; ++x) {
      if (pixels[y * cell->pitch + x * 4 + 3] == 0) continue;
      low = glm::min(low, glm::ivec2{x, y});
      high = glm::max(high, glm::ivec2{x, y});
    }
  }
  if (high.x < 0) {
    SDL_FreeSurface(cell);
    return glyph;  // a space
  }
  // Both corners are inclusive: ink in columns 2 to 5 is 4 wide.
  const glm::ivec2 size = high - low + 1;
  // One pixel is kept free after each glyph, so filtering does not pick up its neighbour. With the
  // pen at 1000, a glyph 30 wide would need 1031 of 1024 and starts a new row.
  if (pen_.x + size.x + 1 > kSize) pen_ = {1, pen_.y + rowHeight_ + 1}, rowHeight_ = 0;
  // The second test catches a glyph too wide for even an empty row.
  if (pen_.y + size.y + 1 > kSize || size.x + 2 > kSize) {
    if (!full_) engine::Log::Info("interface glyphs: the atlas is full; it is packed again");
    full_ = true;
    SDL_FreeSurface(cell);
    // Removing the entry lets the glyph be drawn after Clear instead of staying cached as a blank.
    // The reference to it is dead from here, hence the static blank, whose advance is 0.
    glyphs_.erase(entry);
    static const Glyph kBlank;
    return kBlank;
  }
  std::vector<std::uint8_t> coverage(static_cast<size_t>(size.x) * size.y);
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      // RGBA32 names the byte order in memory, so alpha is the fourth byte on any machine; pitch,
      // not width, steps between rows.
      coverage[static_cast<size_t>(y * size.x + x)] = pixels[(low.y + y) * cell->pitch + (low.x + x) * 4 + 3];
    }
  }
  SDL_FreeSurface(cell);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The rows are packed byte by byte; under the usual alignment of 4, a row 5 wide would be read
  // as 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, pen_.x, pen_.y, size.x, size.y, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Rows go down the bitmap and up the texture: the glyph's top is its lowest texture row.
  const float k = 1.0f / static_cast<float>(kSize);
  // A 10 x 12 glyph at pen (1, 1) gets (1, 13, 11, 1) / 1024, so min y is numerically larger than
  // max y.
  glyph.uv = {static_cast<float>(pen_.x) * k, static_cast<float>(pen_.y + size.y) * k,
              static_cast<float>(pen_.x + size.x) * k, static_cast<float>(pen_.y) * k};
  glyph.size = size;
  // With an ascent of 12 and ink starting in row 3, the top lies 9 above the baseline.
  glyph.offset = {low.x, TTF_FontAscent(font) - low.y};
  pen_.x += size.x + 1;
  rowHeight_ = std::max(rowHeight_, size.y);
  return glyph;
}

// Invalidates every reference Get returned from the cache. Fonts stay open and the texture keeps
// its old pixels, which new glyphs overwrite.
void GlyphAtlas::Clear() {
  glyphs_.clear();
  pen_ = {1, 1};
  rowHeight_ = 0;
  full_ = false;
}

}  // namespace render
