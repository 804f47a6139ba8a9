#pragma once
// The unqualified name of a class, as content files and type records use it.
#include <cstddef>
#include <string_view>

namespace engine::detail {

// The unqualified name of T, read from the compiler's function signature.
template <class T>
constexpr std::string_view TypeName() {
  std::string_view pretty = __PRETTY_FUNCTION__;
  size_t start = pretty.find("T = ") + 4;
  size_t end = pretty.find_first_of(";]", start);
  std::string_view full = pretty.substr(start, end - start);
  size_t colon = full.rfind("::");
  return colon == std::string_view::npos ? full : full.substr(colon + 2);
}

}  // namespace engine::detail
