/*
 * Each Near returns an assertion result instead of failing by itself, so the calling test decides
 * what a mismatch does. The vector checks print both values through Show.
 */
#include "tests/support/math_checks.h"

#include <cmath>

namespace testing_support {

std::string Show(engine::Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

std::string Show(engine::Vec4 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ", " +
         std::to_string(v.w) + ")";
}

testing::AssertionResult Near(engine::Vec4 actual, engine::Vec4 expected, float tolerance) {
  for (int i = 0; i < 4; ++i) {
    // Stops at the first component out of range, since the message shows all four anyway.
    if (std::abs(actual[i] - expected[i]) > tolerance) {
      return testing::AssertionFailure() << Show(actual) << " is not " << Show(expected) << " within " << tolerance;
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult Near(engine::Vec3 actual, engine::Vec3 expected, float tolerance) {
  // The length of the difference counts: with 1e-4, an offset of (0.00008, 0.00008, 0) fails at
  // about 0.000113, though each axis alone would pass.
  if (engine::Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << Show(actual) << " is not " << Show(expected) << " within " << tolerance;
}

testing::AssertionResult Near(engine::Quat actual, engine::Quat expected, float degrees) {
  const float angle = engine::Angle(actual, expected);
  if (angle <= degrees) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

}  // namespace testing_support
