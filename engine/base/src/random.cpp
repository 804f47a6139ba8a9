/*
 * Derives every draw from one 64-bit state that Next advances, so the same seed and order of calls
 * repeat the same values. The point samplers retry, so they use a varying number of draws.
 */
#include "engine/base/random.h"

#include <cmath>
#include <utility>

namespace engine {

void Random::Seed(uint64_t seed) { state = seed; }

// splitmix64: small, fast and good enough for gameplay.
uint64_t Random::Next() {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
  if (min > max) std::swap(min, max);
  return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, because max - min can overflow int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    // Redrawing points outside the sphere keeps the density even. The braces evaluate left to
    // right, which fixes the draw each axis gets.
    Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::OnUnitSphere() {
  for (;;) {
    Vec3 p = InsideUnitSphere();
    float l = glm::length(p);
    // Redraws points near the centre, whose length is too small to divide by reliably.
    if (l > 1e-3f) return p / l;
  }
}

Random& Random::Global() {
  static Random global(1);
  return global;
}

}  // namespace engine
