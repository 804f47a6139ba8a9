#pragma once
// One stored preference value.
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// An int, a float, a string, or the mark of a deleted key (what a write listener sees for a delete).
class PrefValue {
public:
  enum class Type { Deleted, Int, Float, String };

  PrefValue() = default;  // deleted
  explicit PrefValue(int value) : data(value) {}
  explicit PrefValue(float value) : data(value) {}
  explicit PrefValue(std::string_view value) : data(std::string(value)) {}

  Type GetType() const { return static_cast<Type>(data.index()); }
  bool IsDeleted() const { return GetType() == Type::Deleted; }

  // The held value when it has that type, else the default: players' files may hold either type
  // under a key, so a mismatch is not an error.
  int AsInt(int defaultValue) const;
  float AsFloat(float defaultValue) const;
  // The view lives as long as this value is unchanged.
  std::string_view AsString(std::string_view defaultValue) const;

  bool operator==(const PrefValue& other) const = default;

private:
  // Alternatives in the order of Type.
  std::variant<std::monostate, int, float, std::string> data;
};

}  // namespace engine
