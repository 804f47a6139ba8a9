#include "app/render/ui_textures.h"

#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "app/render/mipmaps.h"
#include "app/render/procedural_texture.h"

namespace render {
namespace {

// A coverage bitmap, row 0 at the bottom (the GL order).
struct Coverage {
  glm::ivec2 size;
  int repeats;  // the axis along which the strip repeats, so drawing wraps round it; the other clips
  std::vector<std::uint8_t> alpha;

  Coverage(glm::ivec2 s, int axis) : size(s), repeats(axis), alpha(static_cast<size_t>(s.x) * s.y, 0) {}

  void Add(int x, int y, float amount) {
    glm::ivec2 p{x, y};
    p[repeats] = ((p[repeats] % size[repeats]) + size[repeats]) % size[repeats];
    if (amount <= 0.0f || p.x < 0 || p.y < 0 || p.x >= size.x || p.y >= size.y) return;
    x = p.x;
    y = p.y;
    std::uint8_t& a = alpha[static_cast<size_t>(y) * size.x + x];
    a = static_cast<std::uint8_t>(std::max<float>(a, std::min(255.0f, amount * 255.0f)));
  }
};

// A compass scale along one axis of a strip: a tick every 5 degrees, longer every 15, and the
// heading every 30 degrees (N, E, S and W at the quarters) beyond the ticks.
struct Scale {
  int length;  // [px] along the scale for 360 degrees
  int depth;   // [px] across it
};

// Draws the scale into `out`; `along(s, t)` gives the bitmap pixel of the point `s` along the
// scale and `t` across it from its base.
template <class Place>
void DrawScale(Coverage& out, const Scale& scale, TTF_Font* labelFont, TTF_Font* letterFont, Place place) {
  const float perDegree = static_cast<float>(scale.length) / 360.0f;
  for (int degrees = 0; degrees < 360; degrees += 5) {
    const float at = static_cast<float>(degrees) * perDegree;
    const int tick = degrees % 15 == 0 ? scale.depth * 3 / 10 : scale.depth / 6;
    // Two pixels wide, the outer columns at the fractions the exact position leaves.
    const float low = at - 1.0f;
    for (int s = static_cast<int>(std::floor(low)); s <= static_cast<int>(std::ceil(at + 1.0f)); ++s) {
      const float cover =
          std::clamp(std::min(static_cast<float>(s) + 1.0f - low, at + 1.0f - static_cast<float>(s)), 0.0f, 1.0f);
      for (int t = 2; t < 2 + tick; ++t) {
        const glm::ivec2 p = place(s, t);
        out.Add(p.x, p.y, cover);
      }
    }
    if (degrees % 30 != 0) continue;
    static constexpr const char* kLetters[] = {"N", "E", "S", "W"};
    const bool quarter = degrees % 90 == 0;
    const std::string label = quarter ? kLetters[degrees / 90] : std::to_string(degrees);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(quarter ? letterFont : labelFont, label.c_str(), {255, 255, 255, 255});
    if (drawn == nullptr) continue;
    SDL_Surface* text = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (text == nullptr) continue;
    // Upright, centred on the tick, its middle two thirds of the way across.
    const int centreT = scale.depth * 2 / 3;
    const auto* pixels = static_cast<const std::uint8_t*>(text->pixels);
    for (int y = 0; y < text->h; ++y) {
      for (int x = 0; x < text->w; ++x) {
        const float cover = pixels[y * text->pitch + x * 4 + 3] / 255.0f;
        const glm::ivec2 base = place(static_cast<int>(std::lround(at)), centreT);
        out.Add(base.x + x - text->w / 2, base.y + text->h / 2 - y, cover);
      }
    }
    SDL_FreeSurface(text);
  }
}

// The coverage of the 3 x 3 block round each texel, wrapping along the repeating axis and
// clamped across it. The largest of a block is the largest of its rows' largest, so it is taken
// along x, then along y: six lookups a texel instead of nine, none of them wrapped by division.
std::vector<std::uint8_t> Rim(const Coverage& coverage) {
  const glm::ivec2 n = coverage.size;
  // The neighbours of `i` along an axis of `length` texels: below and above, wrapped or clamped.
  const auto neighbours = [&](int i, int length, bool wraps) {
    if (wraps) return glm::ivec2{(i + length - 1) % length, (i + 1) % length};
    return glm::ivec2{std::max(i - 1, 0), std::min(i + 1, length - 1)};
  };
  std::vector<std::uint8_t> across(coverage.alpha.size()), rim(coverage.alpha.size());
  const auto at = [&](int x, int y) { return static_cast<size_t>(y) * n.x + x; };
  for (int x = 0; x < n.x; ++x) {
    const glm::ivec2 side = neighbours(x, n.x, coverage.repeats == 0);
    for (int y = 0; y < n.y; ++y) {
      across[at(x, y)] =
          std::max({coverage.alpha[at(side.x, y)], coverage.alpha[at(x, y)], coverage.alpha[at(side.y, y)]});
    }
  }
  for (int y = 0; y < n.y; ++y) {
    const glm::ivec2 side = neighbours(y, n.y, coverage.repeats == 1);
    for (int x = 0; x < n.x; ++x)
      rim[at(x, y)] = std::max({across[at(x, side.x)], across[at(x, y)], across[at(x, side.y)]});
  }
  return rim;
}

// White where the scale is, under a dark rim a pixel wide that keeps it legible on bright ground.
unsigned Upload(const Coverage& coverage) {
  const glm::ivec2 n = coverage.size;
  Image image{n.x, n.y, std::vector<std::uint8_t>(coverage.alpha.size() * 4, 255)};
  std::vector<std::uint8_t>& rgba = image.rgba;
  const std::vector<std::uint8_t> rims = Rim(coverage);
  for (size_t i = 0; i < rims.size(); ++i) {
    const float rim = rims[i] / 255.0f;
    const float inside = coverage.alpha[i] / 255.0f;
    const float alpha = inside + rim * 0.6f * (1.0f - inside);
    const size_t at = i * 4;
    const auto white = static_cast<std::uint8_t>(std::lround(alpha > 0.0f ? inside / alpha * 255.0f : 255.0f));
    rgba[at] = rgba[at + 1] = rgba[at + 2] = white;
    rgba[at + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
  }
  unsigned texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  UploadMipChain(MipChain(std::move(image)));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, coverage.repeats == 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, coverage.repeats == 1 ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace

UiTextures::UiTextures(UiAtlas& atlas) {
  // 360 degrees over 1280 texels: a third of it across a 640 px strip is one texel a pixel, the
  // whole of it across 960 px a third narrower.
  const Scale scale{1280, 64};
  TTF_Font* labels = atlas.Font(22);
  TTF_Font* letters = atlas.Font(32);
  if (labels == nullptr || letters == nullptr) return;
  // Headings across, north at u = 0; the ticks stand on the bottom edge.
  Coverage across({scale.length, scale.depth}, 0);
  DrawScale(across, scale, labels, letters, [](int s, int t) { return glm::ivec2{s, t}; });
  textures_.emplace("CompassStrip", Upload(across));
  // Headings up, north at v = 0; the ticks stand on the left edge.
  Coverage up({scale.depth * 2, scale.length}, 1);
  DrawScale(up, {scale.length, scale.depth * 2}, labels, letters, [](int s, int t) { return glm::ivec2{t, s}; });
  textures_.emplace("CompassTape", Upload(up));
}

UiTextures::~UiTextures() {
  for (auto& [name, texture] : textures_) glDeleteTextures(1, &texture);
}

unsigned UiTextures::Find(std::string_view name) const {
  if (name == "sprites/hud_compass_numbers.png") name = "CompassStrip";  // the drone HUD's compass
  auto found = textures_.find(name);
  return found == textures_.end() ? 0 : found->second;
}

}  // namespace render
