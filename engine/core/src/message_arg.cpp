/*
 * Reads a message argument as a number, converting between int and float and giving 0 for other
 * kinds.
 */
#include "engine/core/message_arg.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

int MessageArg::AsInt() const {
  if (const int* i = Get<int>()) return *i;
  const float* f = Get<float>();
  // NaN is caught here because clamp would let it through.
  if (f == nullptr || std::isnan(*f)) return 0;
  // Clamped first: converting an out-of-range float to int is undefined.
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  // Drops the fraction: 2.9 gives 2, -2.9 gives -2.
  return static_cast<int>(std::clamp(static_cast<double>(*f), lo, hi));
}

float MessageArg::AsFloat() const {
  if (const float* f = Get<float>()) return *f;
  if (const int* i = Get<int>()) return static_cast<float>(*i);
  return 0.0f;
}

}  // namespace engine
