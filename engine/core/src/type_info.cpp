/*
 * Finds type records by name in one process-wide registry created on first use; unknown names give
 * null.
 */
#include "engine/core/type_info.h"

namespace engine {

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName.find(std::string(name));
  return it == byName.end() ? nullptr : it->second;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

}  // namespace engine
