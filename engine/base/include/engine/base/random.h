#pragma once
// Seeded random numbers with the ranges the game uses. One global stream serves the game so
// that a seed makes a whole run repeatable.
#include <cstdint>

#include "engine/base/math.h"

namespace engine {

class Random {
public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed);
  // Float in [min, max], both ends included; min > max swaps them.
  float Range(float min, float max);
  // Integer in [min, max), the top excluded; returns min when max <= min.
  int Range(int min, int max);
  // Float in [0, 1].
  float Value();
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();
  Vec3 OnUnitSphere();

  // The game's shared stream.
  static Random& Global();

private:
  uint64_t Next();
  uint64_t state = 0;
};

}  // namespace engine
