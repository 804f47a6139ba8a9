#pragma once
// Checks and printers for vectors and rotations: a failure shows both values.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/math.h"

namespace testing_support {

// "(x, y, z)" and "(x, y, z, w)".
std::string Show(engine::Vec3 v);
std::string Show(engine::Vec4 v);
// `actual` lies within `tolerance` metres (a distance, not per axis) of `expected`.
testing::AssertionResult Near(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-4f);
// Each component of `actual` (a colour, say) lies within `tolerance` of `expected`'s.
testing::AssertionResult Near(engine::Vec4 actual, engine::Vec4 expected, float tolerance = 1e-6f);
// The two rotations differ by at most `degrees`.
testing::AssertionResult Near(engine::Quat actual, engine::Quat expected, float degrees = 0.01f);

}  // namespace testing_support
