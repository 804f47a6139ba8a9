#include "engine/render/shader.h"

#include <algorithm>
#include <deque>

#include "engine/base/log.h"

namespace engine {
namespace {

// A deque keeps each name in place as more are listed, so handles stay valid.
std::deque<std::string>& Registered() {
  static std::deque<std::string> names;
  return names;
}

}  // namespace

void Shader::Register(std::string_view name) {
  auto& names = Registered();
  if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

std::optional<Shader> Shader::Find(std::string_view name) {
  const auto& names = Registered();
  auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) {
    Log::Warning("Shader::Find: no shader \"" + std::string(name) + "\"");
    return std::nullopt;
  }
  return Shader(*it);
}

}  // namespace engine
