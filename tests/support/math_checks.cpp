#include "tests/support/math_checks.h"

namespace testing_support {

std::string Show(engine::Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

testing::AssertionResult Near(engine::Vec3 actual, engine::Vec3 expected, float tolerance) {
  if (engine::Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << Show(actual) << " is not " << Show(expected) << " within " << tolerance;
}

testing::AssertionResult Near(engine::Quat actual, engine::Quat expected, float degrees) {
  const float angle = engine::Angle(actual, expected);
  if (angle <= degrees) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

}  // namespace testing_support
