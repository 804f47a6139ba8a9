#include "app/render/ui_atlas.h"

#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <optional>

#include <glm/common.hpp>

#include "engine/base/log.h"

namespace render {
namespace {

// Clears the texture to transparent black, through a framebuffer: the same as uploading zeros,
// without making and sending megabytes of them.
void ClearTexture(unsigned texture) {
  GLint drawn = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
  GLfloat colour[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(colour[0], colour[1], colour[2], colour[3]);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
  glDeleteFramebuffers(1, &framebuffer);
}

}  // namespace

engine::Result<std::unique_ptr<UiAtlas>> UiAtlas::Create(const std::string& fontPath) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    return {engine::Status::Failed(std::string("the font library did not start: ") + TTF_GetError()), {}};
  }
  std::unique_ptr<UiAtlas> atlas(new UiAtlas());
  atlas->path_ = fontPath;
  if (atlas->Font(16) == nullptr) {
    return {engine::Status::Failed("cannot open the interface font " + fontPath + ": " + TTF_GetError()), {}};
  }
  glGenTextures(1, &atlas->texture_);
  atlas->Allocate();
  glBindTexture(GL_TEXTURE_2D, atlas->texture_);
  // Glyphs and sprites are rasterised at the size they are drawn and glyphs sit on whole pixels,
  // so the nearest texel is the right one; it costs half what filtering does in software.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  atlas->Clear();
  return {{}, std::move(atlas)};
}

void UiAtlas::Allocate() {
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_, size_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ClearTexture(texture_);
}

UiAtlas::~UiAtlas() {
  for (auto& [size, font] : fonts_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

TTF_Font* UiAtlas::Font(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 256);
  auto found = fonts_.find(pixelSize);
  if (found != fonts_.end()) return found->second;
  TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
  if (font != nullptr) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[pixelSize] = font;
  return font;
}

FontMetrics UiAtlas::Metrics(int pixelSize) {
  TTF_Font* font = Font(pixelSize);
  if (font == nullptr) return {};
  return {TTF_FontAscent(font), TTF_FontDescent(font), TTF_FontLineSkip(font)};
}

int UiAtlas::Kerning(int pixelSize, char32_t previous, char32_t codepoint) {
  TTF_Font* font = Font(pixelSize);
  return font == nullptr ? 0 : TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint);
}

std::optional<glm::vec4> UiAtlas::Pack(glm::ivec2 size, const std::vector<glm::u8vec4>& pixels) {
  if (pen_.x + size.x + 1 > size_) {
    pen_ = {1, pen_.y + rowHeight_ + 1};
    rowHeight_ = 0;
  }
  if (pen_.y + size.y + 1 > size_ || size.x + 2 > size_) {
    // Below its largest size the atlas grows when it is packed again, which needs no word.
    if (!full_ && size_ == kLargestSize)
      engine::Log::Info("interface atlas: full; it is packed again with what is shown");
    full_ = true;
    return std::nullopt;
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexSubImage2D(GL_TEXTURE_2D, 0, pen_.x, pen_.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Rows go down the bitmap and up the texture: the bitmap's bottom is its highest texture row.
  const glm::vec4 uv = glm::vec4(pen_.x, pen_.y + size.y, pen_.x + size.x, pen_.y) / static_cast<float>(size_);
  pen_.x += size.x + 1;
  rowHeight_ = std::max(rowHeight_, size.y);
  return uv;
}

const Glyph& UiAtlas::GlyphOf(int pixelSize, char32_t codepoint) {
  pixelSize = std::clamp(pixelSize, 1, 256);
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
  SDL_Surface* cell = drawn != nullptr ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  SDL_FreeSurface(drawn);
  if (cell == nullptr) return glyph;
  // The cell spans the font's ascent to its descent from the pen; keep only the inked part.
  const auto* cellPixels = static_cast<const std::uint8_t*>(cell->pixels);
  auto alphaAt = [&](int x, int y) { return cellPixels[y * cell->pitch + x * 4 + 3]; };
  glm::ivec2 low{cell->w, cell->h}, high{-1, -1};
  for (int y = 0; y < cell->h; ++y) {
    for (int x = 0; x < cell->w; ++x) {
      if (alphaAt(x, y) == 0) continue;
      low = glm::min(low, glm::ivec2{x, y});
      high = glm::max(high, glm::ivec2{x, y});
    }
  }
  if (high.x >= 0) {
    const glm::ivec2 size = high - low + 1;
    std::vector<glm::u8vec4> pixels(static_cast<size_t>(size.x) * size.y);
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x)
        pixels[static_cast<size_t>(y) * size.x + x] = {255, 255, 255, alphaAt(low.x + x, low.y + y)};
    }
    if (std::optional<glm::vec4> uv = Pack(size, pixels)) {
      glyph.uv = *uv;
      glyph.size = size;
      glyph.offset = {low.x, TTF_FontAscent(font) - low.y};
    } else {
      glyphs_.erase(entry);  // asked for again once the atlas is packed anew
      SDL_FreeSurface(cell);
      static const Glyph kBlank;
      return kBlank;
    }
  }
  SDL_FreeSurface(cell);
  return glyph;
}

SpriteTile UiAtlas::Sprite(SpriteShape shape, glm::vec2 size) {
  const SpriteRaster raster = PlanSprite(shape, size);
  if (shape == SpriteShape::Solid) return {white_, raster};
  auto found = sprites_.find(raster);
  if (found != sprites_.end()) return {found->second, raster};
  const std::optional<glm::vec4> uv = Pack(raster.bitmapSize, Rasterize(raster));
  if (!uv) return {glm::vec4(0.0f), raster};  // the padding texel: clear
  sprites_.emplace(raster, *uv);
  return {*uv, raster};
}

void UiAtlas::Clear() {
  if (full_ && size_ < kLargestSize) {
    size_ *= 2;
    Allocate();
  }
  glyphs_.clear();
  sprites_.clear();
  pen_ = {1, 1};
  rowHeight_ = 0;
  full_ = false;
  // A 3 x 3 white block, sampled at its centre, so filtering never reaches its neighbours.
  const std::vector<glm::u8vec4> white(9, glm::u8vec4(255));
  const glm::vec4 block = *Pack({3, 3}, white);
  const glm::vec2 centre{(block.x + block.z) * 0.5f, (block.y + block.w) * 0.5f};
  white_ = {centre, centre};
}

}  // namespace render
