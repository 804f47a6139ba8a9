#pragma once
// Easing curves: how a tween's progress (0..1 of its duration) maps to progress of its value.
// Back and elastic curves overshoot: their output leaves 0..1 on the way.
#include <cstdint>

#include "engine/core/field_visitor.h"

namespace platform::tween {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
};

// The eased progress at `t` (clamped to 0..1); 0 at 0 and 1 at 1 for every curve.
float Evaluate(Ease ease, float t);

}  // namespace platform::tween

template <>
struct engine::EnumNames<platform::tween::Ease> {
  static constexpr std::string_view names[] = {
      "Linear",   "InSine",     "OutSine", "InOutSine", "InQuad",    "OutQuad",   "InOutQuad",  "InCubic",
      "OutCubic", "InOutCubic", "InBack",  "OutBack",   "InOutBack", "InElastic", "OutElastic", "InOutElastic"};
  static constexpr int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
};
