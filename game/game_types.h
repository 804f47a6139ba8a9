#pragma once
// Registers every component type of the game (and the engine widgets it uses) and every asset
// record type for content files, and the game's navigation agent types.
#include "engine/content/asset.h"
#include "engine/core/type_info.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry,
                       engine::AssetTypeRegistry& assets = engine::AssetTypeRegistry::Global());

}  // namespace game
