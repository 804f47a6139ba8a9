/*
 * Typed reads without conversion: get_if gives null for any other type, so AsFloat(0.5) on an int
 * 3 returns 0.5.
 */
#include "engine/prefs/pref_value.h"

namespace engine {

int PrefValue::AsInt(int defaultValue) const {
  const int* value = std::get_if<int>(&data);
  return value != nullptr ? *value : defaultValue;
}

float PrefValue::AsFloat(float defaultValue) const {
  const float* value = std::get_if<float>(&data);
  return value != nullptr ? *value : defaultValue;
}

std::string_view PrefValue::AsString(std::string_view defaultValue) const {
  const std::string* value = std::get_if<std::string>(&data);
  // On a mismatch the view borrows the caller's default text.
  return value != nullptr ? std::string_view(*value) : defaultValue;
}

}  // namespace engine
