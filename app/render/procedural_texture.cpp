#include "app/render/procedural_texture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/math.h"

namespace render {
namespace {

constexpr int kSize = 256;

using engine::Vec3;

// `period` is a power of two, so wrapping is a mask (the same as a positive remainder, without
// the divisions that made this the textures' largest cost).
float Lattice(int x, int y, int period, std::uint32_t seed) {
  x &= period - 1;
  y &= period - 1;
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393U + static_cast<std::uint32_t>(y) * 668265263U + seed;
  h = (h ^ (h >> 13)) * 1274126177U;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffU) / 65535.0f;
}

// Smooth value noise that wraps every `period` cells, so the texture tiles. `x` and `y` are never
// negative, so truncating is flooring (and much quicker than std::floor's call).
float Noise(float x, float y, int period, std::uint32_t seed) {
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
  const float c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
  return engine::Lerp(engine::Lerp(a, b, sx), engine::Lerp(c, d, sx), sy);
}

// Octaves of noise over the whole texture, 0..1; `cells` is a power of two.
float Fractal(int px, int py, int cells, std::uint32_t seed) {
  float sum = 0, weight = 0, amplitude = 1;
  for (int octave = 0; octave < 4; ++octave) {
    const float scale = static_cast<float>(cells << octave) / kSize;
    sum += amplitude * Noise(static_cast<float>(px) * scale, static_cast<float>(py) * scale, cells << octave,
                             seed + static_cast<std::uint32_t>(octave) * 101U);
    weight += amplitude;
    amplitude *= 0.5f;
  }
  return sum / weight;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

template <class Pixel>
Image Paint(Pixel pixel) {
  Image image{kSize, kSize, std::vector<std::uint8_t>(static_cast<size_t>(kSize * kSize * 4))};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const engine::Vec4 c = pixel(x, y);
      std::uint8_t* out = &image.rgba[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
      out[0] = Byte(c.x);
      out[1] = Byte(c.y);
      out[2] = Byte(c.z);
      out[3] = Byte(c.w);
    }
  }
  return image;
}

// A ground of two colours blended by broad patches, with fine grain on top.
Image Ground(Vec3 low, Vec3 high, std::uint32_t seed, float grain) {
  return Paint([=](int x, int y) {
    const float patches = Fractal(x, y, 4, seed);
    const float fine = Fractal(x, y, 32, seed + 7U);
    const Vec3 c = glm::mix(low, high, glm::smoothstep(0.3f, 0.7f, patches)) * (1.0f - grain + 2.0f * grain * fine);
    return engine::Vec4(c, 1.0f);
  });
}

// A round mark, dark in the middle, its edge ragged by noise.
Image Mark(float radius, Vec3 centre, Vec3 rim) {
  return Paint([=](int x, int y) {
    const float dx = (static_cast<float>(x) + 0.5f) / kSize - 0.5f, dy = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
    const float ragged = radius * (0.8f + 0.4f * Fractal(x, y, 8, 31U));
    const float r = std::sqrt(dx * dx + dy * dy) / ragged;
    const float cover = 1.0f - glm::smoothstep(0.6f, 1.0f, r);
    return engine::Vec4(glm::mix(centre, rim, glm::clamp(r, 0.0f, 1.0f)), cover);
  });
}

}  // namespace

std::optional<Image> MakeProceduralTexture(std::string_view name) {
  if (name.substr(0, kProceduralPrefix.size()) != kProceduralPrefix) return std::nullopt;
  const std::string_view kind = name.substr(kProceduralPrefix.size());
  if (kind == "grass") return Ground({0.23f, 0.31f, 0.14f}, {0.38f, 0.40f, 0.20f}, 11U, 0.18f);
  if (kind == "dirt") return Ground({0.36f, 0.29f, 0.20f}, {0.47f, 0.39f, 0.28f}, 23U, 0.2f);
  if (kind == "sand") return Ground({0.70f, 0.62f, 0.45f}, {0.80f, 0.72f, 0.54f}, 37U, 0.1f);
  if (kind == "asphalt") return Ground({0.20f, 0.20f, 0.21f}, {0.27f, 0.27f, 0.28f}, 41U, 0.25f);
  if (kind == "concrete") return Ground({0.55f, 0.54f, 0.51f}, {0.66f, 0.65f, 0.62f}, 53U, 0.12f);
  if (kind == "scorch") return Mark(0.45f, {0.02f, 0.02f, 0.02f}, {0.18f, 0.15f, 0.12f});
  if (kind == "bullethole") return Mark(0.2f, {0.0f, 0.0f, 0.0f}, {0.25f, 0.22f, 0.18f});
  return std::nullopt;
}

}  // namespace render
