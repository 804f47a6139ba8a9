#pragma once
// Freezing and restarting every particle effect of an object and its children, for things in
// flight when the game pauses.
namespace engine {
class GameObject;
}

namespace game {

void PauseParticlesIn(engine::GameObject& object);
void PlayParticlesIn(engine::GameObject& object);

}  // namespace game
