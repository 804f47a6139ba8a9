#include "app/render/procedural_texture.h"

#include <algorithm>
#include <array>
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

// One octave of smooth value noise over the texture's pixels, wrapping every `period` cells so
// the texture tiles. A pixel's cell and smoothed fraction are the same along both axes, and
// every lattice value is needed many times over: both are worked out once.
class Octave {
public:
  Octave(int period, std::uint32_t seed)
      : period_(period), lattice_(static_cast<size_t>(period) * static_cast<size_t>(period)) {
    for (int y = 0; y < period; ++y) {
      for (int x = 0; x < period; ++x) lattice_[Index(x, y)] = Lattice(x, y, period, seed);
    }
    const float scale = static_cast<float>(period) / kSize;
    for (int p = 0; p < kSize; ++p) {
      // Never negative, so truncating is flooring.
      const float v = static_cast<float>(p) * scale;
      const int cell = static_cast<int>(v);
      const float f = v - static_cast<float>(cell);
      cells_[static_cast<size_t>(p)] = cell;
      smooth_[static_cast<size_t>(p)] = f * f * (3 - 2 * f);
    }
  }

  float At(int px, int py) const {
    const int x0 = cells_[static_cast<size_t>(px)], y0 = cells_[static_cast<size_t>(py)];
    const int x1 = (x0 + 1) & (period_ - 1), y1 = (y0 + 1) & (period_ - 1);
    const float sx = smooth_[static_cast<size_t>(px)], sy = smooth_[static_cast<size_t>(py)];
    const float a = Value(x0, y0), b = Value(x1, y0), c = Value(x0, y1), d = Value(x1, y1);
    return Mix(Mix(a, b, sx), Mix(c, d, sx), sy);
  }

private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(period_) + static_cast<size_t>(x);
  }
  float Value(int x, int y) const { return lattice_[Index(x, y)]; }
  // engine::Lerp's arithmetic, inlined: this runs millions of times per texture.
  static float Mix(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

  int period_;
  std::vector<float> lattice_;
  std::array<int, kSize> cells_{};
  std::array<float, kSize> smooth_{};
};

// Octaves of noise over the whole texture, 0..1; `cells` is a power of two.
class Fractal {
public:
  Fractal(int cells, std::uint32_t seed) {
    for (int octave = 0; octave < kOctaves; ++octave) {
      octaves_.emplace_back(cells << octave, seed + static_cast<std::uint32_t>(octave) * 101U);
    }
  }

  float At(int px, int py) const {
    float sum = 0, weight = 0, amplitude = 1;
    for (const Octave& octave : octaves_) {
      sum += amplitude * octave.At(px, py);
      weight += amplitude;
      amplitude *= 0.5f;
    }
    return sum / weight;
  }

private:
  static constexpr int kOctaves = 4;
  std::vector<Octave> octaves_;
};

// std::lround without its call: the scaled value is never negative, and adding a half to it in
// double precision is exact, so truncating rounds halves away from zero as lround does.
std::uint8_t Byte(float v) {
  const double scaled = static_cast<double>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
  return static_cast<std::uint8_t>(scaled + 0.5);  // NOLINT(bugprone-incorrect-roundings): exact, as said
}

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
  const Fractal broad(4, seed), grainy(32, seed + 7U);
  return Paint([&](int x, int y) {
    const float patches = broad.At(x, y);
    const float fine = grainy.At(x, y);
    const Vec3 c = glm::mix(low, high, glm::smoothstep(0.3f, 0.7f, patches)) * (1.0f - grain + 2.0f * grain * fine);
    return engine::Vec4(c, 1.0f);
  });
}

// A round mark, dark in the middle, its edge ragged by noise.
Image Mark(float radius, Vec3 centre, Vec3 rim) {
  const Fractal edge(8, 31U);
  return Paint([&](int x, int y) {
    const float dx = (static_cast<float>(x) + 0.5f) / kSize - 0.5f, dy = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
    const float ragged = radius * (0.8f + 0.4f * edge.At(x, y));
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
