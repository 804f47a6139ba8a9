/*
 * Fills two global registries, components in one and assets in the other, so that content can
 * refer to the test types by name.
 */
#include "tests/engine/content/content_test_types.h"

#include "engine/core/type_info.h"

namespace content_test {

void RegisterTypes() {
  auto& components = engine::TypeRegistry::Global();
  components.Register<Health>();
  components.Register<Mover>();
  components.Register<Weapon>();
  components.Register<Marker>();
  components.Register<Spawner>();
  auto& assets = engine::AssetTypeRegistry::Global();
  assets.Register<LevelData>();
  assets.Register<Palette>();
}

}  // namespace content_test
