/*
 * Calls a component's method by type and method name, returning an empty string on success and
 * otherwise the reason it failed.
 */
#include "engine/core/component_call.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/method_table.h"

namespace engine {

std::string CallComponentMethod(GameObject& object, std::string_view objectLabel, std::string_view componentType,
                                std::string_view method, const MessageArg& arg) {
  const auto& components = object.Components();
  // Type names must match exactly, and the first match decides: if it has refused to work, a
  // second component of that type is not tried.
  auto it = std::find_if(components.begin(), components.end(),
                         [&](const auto& c) { return !c->IsDestroying() && c->Type().name == componentType; });
  const std::string type(componentType);
  if (it == components.end()) return "\"" + std::string(objectLabel) + "\" has no " + type;
  if ((*it)->IsRefused()) return type + " on \"" + std::string(objectLabel) + "\" refused to work; it takes no calls";
  const MethodTable* methods = (*it)->GetMethods();
  // A component without a method table gets the same answer as one lacking the method.
  const MethodTable::Method* found = methods != nullptr ? methods->Find(method) : nullptr;
  if (found == nullptr) return type + " has no callable method " + std::string(method);
  if (!MethodTable::Call(*found, **it, arg))
    return type + "." + std::string(method) + " cannot take the argument given";
  return {};
}

}  // namespace engine
