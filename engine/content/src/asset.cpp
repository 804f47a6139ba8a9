/*
 * Looks asset types up by name in one process-wide registry, built on first use; unknown names
 * give nullptr.
 */
#include "engine/content/asset.h"

namespace engine {

const AssetTypeInfo* AssetTypeRegistry::Find(std::string_view name) const {
  auto it = byName.find(std::string(name));
  return it == byName.end() ? nullptr : it->second;
}

AssetTypeRegistry& AssetTypeRegistry::Global() {
  static AssetTypeRegistry registry;
  return registry;
}

}  // namespace engine
