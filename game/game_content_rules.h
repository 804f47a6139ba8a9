#pragma once
// The game's own checks of its content, run by `kestrel validate` on top of the engine's: what
// its components need to work, beyond what reading their fields checks.
#include <span>

#include "engine/content/content_rules.h"

namespace game {

// A soldier (EnemyAI) needs its navigation agent and animator; a level table entry names a
// control-type scene, and leaving levelScene out is warned about (it defaults to Splash).
std::span<const engine::ContentRule> GameContentRules();

}  // namespace game
