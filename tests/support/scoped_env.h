/*
 * Saves the old value, applies the new one and puts the old one back on destruction.
 */
#pragma once
// Sets (or with nullopt unsets) an environment variable for its lifetime.
#include <stdlib.h>

#include <optional>
#include <string>

namespace testing_support {

class ScopedEnv {
public:
  ScopedEnv(const char* envName, const std::optional<std::string>& value) : name(envName) {
    // Copied, because setenv may invalidate the pointer getenv returned.
    if (const char* old = getenv(name)) previous = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(previous); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  // Not copied, so the string must outlive this object.
  const char* name;
  std::optional<std::string> previous;
};

}  // namespace testing_support
