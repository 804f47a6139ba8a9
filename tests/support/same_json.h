#pragma once
// Compares two JSON values as dumps are compared: equal, with numbers allowed to differ by float
// rounding (Euler angles pass through quaternions on the way).
#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

// Adds a test failure, naming the JSON pointer, for each place where `a` and `b` differ.
void ExpectSameJson(const nlohmann::json& a, const nlohmann::json& b, const std::string& pointer = "");

}  // namespace testing_support
