/*
 * Gives the two fighting sides' layer numbers their names in a physics world.
 */
#include "game/core/physics_layers.h"

namespace game {

void NamePhysicsLayers(engine::PhysicsWorld& physics) {
  physics.SetLayerName(kFriendlyAILayer, "FriendlyAI");
  physics.SetLayerName(kEnemyAILayer, "EnemyAI");
}

}  // namespace game
