#pragma once
// Shaders by name. The renderer lists the shaders it has at set-up; a material names its shader
// and game code looks one up with Find.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Shader {
public:
  // Makes `name` a shader that Find knows; listing a name twice keeps one.
  static void Register(std::string_view name);
  // The shader of that name, or none with a warning naming it.
  static std::optional<Shader> Find(std::string_view name);

  std::string_view name() const { return name_; }
  friend bool operator==(const Shader&, const Shader&) = default;

private:
  explicit Shader(std::string_view name) : name_(name) {}

  std::string_view name_;  // views the registry, which keeps every name for the run
};

}  // namespace engine
