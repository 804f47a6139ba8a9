#pragma once
// The game's named physics layers: the two sides of a fight. The engine names only layer 0
// "Default"; every world the game runs in gets these names from NamePhysicsLayers.
#include "engine/physics/physics_world.h"

namespace game {

inline constexpr int kFriendlyAILayer = 14;
inline constexpr int kEnemyAILayer = 15;

// Names kFriendlyAILayer "FriendlyAI" and kEnemyAILayer "EnemyAI" in `physics`.
void NamePhysicsLayers(engine::PhysicsWorld& physics);

}  // namespace game
