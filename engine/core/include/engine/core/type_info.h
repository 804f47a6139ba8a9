#pragma once
// Runtime type records of component classes: the name content files use, how to create and copy
// one, and which loop callbacks it overrides.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/type_name.h"

namespace engine {

struct TypeInfo {
  std::string_view name;  // unqualified class name, e.g. "GameController"
  std::unique_ptr<Component> (*create)();
  std::unique_ptr<Component> (*copy)(const Component& source);
  uint32_t callbacks;  // CallbackBits; 0 for plain components
  bool isBehaviour;
};

// The one TypeInfo of component class T.
template <class T>
const TypeInfo& TypeOf() {
  static_assert(std::is_base_of_v<Component, T>, "TypeOf<T>: T must derive from engine::Component");
  static const TypeInfo info{
      detail::TypeName<T>(),
      []() -> std::unique_ptr<Component> {
        if constexpr (std::is_default_constructible_v<T>) {
          return std::make_unique<T>();
        } else {
          return nullptr;
        }
      },
      [](const Component& source) -> std::unique_ptr<Component> {
        if constexpr (std::is_copy_constructible_v<T>) {
          return std::make_unique<T>(static_cast<const T&>(source));
        } else {
          return nullptr;
        }
      },
      [] {
        if constexpr (std::is_base_of_v<Behaviour, T>) {
          return Behaviour::CallbacksOf<T>();
        } else {
          return 0u;
        }
      }(),
      std::is_base_of_v<Behaviour, T>,
  };
  return info;
}

// Component types by name, for content files. Each layer registers its types once at start-up.
class TypeRegistry {
public:
  template <class T>
  void Register() {
    const TypeInfo& info = TypeOf<T>();
    byName[std::string(info.name)] = &info;
  }
  // The type registered under `name`, or nullptr.
  const TypeInfo* Find(std::string_view name) const;

  static TypeRegistry& Global();

private:
  std::unordered_map<std::string, const TypeInfo*> byName;
};

}  // namespace engine
