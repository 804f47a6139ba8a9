#include "game/core/particles_in.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

namespace game {
namespace {

template <class F>
void ForEachSystem(engine::GameObject& object, F&& apply) {
  std::vector<engine::ParticleSystem*> systems;
  object.GetComponentsInChildren(systems);
  // Each system alone: a parent's Play would otherwise reach its children twice.
  for (engine::ParticleSystem* system : systems) apply(*system);
}

}  // namespace

void PauseParticlesIn(engine::GameObject& object) {
  ForEachSystem(object, [](engine::ParticleSystem& system) { system.Pause(false); });
}

void PlayParticlesIn(engine::GameObject& object) {
  ForEachSystem(object, [](engine::ParticleSystem& system) { system.Play(false); });
}

}  // namespace game
