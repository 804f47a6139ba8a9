#pragma once
// Registers every component type of the game (and the engine widgets it uses) for content files.
#include "engine/type_info.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry);

}  // namespace game
