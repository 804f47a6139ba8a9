#pragma once
// Registers the render components and assets for content files.
#include "engine/content/asset.h"
#include "engine/core/type_info.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& types, AssetTypeRegistry& assets);

}  // namespace engine
