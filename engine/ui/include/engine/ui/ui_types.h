#pragma once
// Registers the interface widget components for content files.
#include "engine/core/type_info.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
