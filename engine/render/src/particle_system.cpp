/*
 * Runs a particle effect's clock and its stopped, playing and paused states. Play, Pause and Stop
 * set the state through ForEach, and Update advances the clock only while playing.
 */
#include "engine/render/particle_system.h"

#include <cmath>
#include <vector>

#include "engine/core/due_time.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& apply) {
  if (!withChildren) {
    apply(*this);
    return;
  }
  std::vector<ParticleSystem*> systems;
  // Inactive objects are included, so their systems change state as well.
  gameObject().GetComponentsInChildren(systems, /*includeInactive=*/true);
  for (ParticleSystem* system : systems) apply(*system);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& s) {
    // Only a stopped system starts from zero; a paused one resumes where it was, and one already
    // playing runs on.
    if (s.state == State::Stopped) {
      s.time_ = 0.0f;
      s.played = 0.0;
    }
    s.state = State::Playing;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& s) {
    if (s.state == State::Playing) s.state = State::Paused;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& s) { s.state = State::Stopped; });
}

void ParticleSystem::OnEnable() {
  // Starts this system alone, leaving each child to its own playOnAwake.
  if (playOnAwake) Play(/*withChildren=*/false);
}

void ParticleSystem::Update() {
  if (state != State::Playing) return;
  played += static_cast<double>(World::Current().time.deltaTime) * simulationSpeed;
  // With a duration of 5, 12 s played gives 2 when looping and stays at 5 otherwise. A looping
  // duration of 0 skips fmod, which would return NaN.
  time_ = static_cast<float>(looping && duration > 0.0f ? std::fmod(played, static_cast<double>(duration))
                                                        : std::min(played, static_cast<double>(duration)));
  // With the defaults of 5 + 5, a system that does not loop stops after 10 s played, or 5 s of
  // game time at simulationSpeed 2.
  if (!looping && IsDueAt(played, static_cast<double>(duration) + startLifetime)) state = State::Stopped;
}

void ParticleSystem::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  Visit(v, "duration", duration);
  Visit(v, "looping", looping);
  Visit(v, "playOnAwake", playOnAwake);
  Visit(v, "startSize", startSize);
  Visit(v, "startLifetime", startLifetime);
  Visit(v, "startSpeed", startSpeed);
  Visit(v, "startColor", startColor);
  Visit(v, "emissionRate", emissionRate);
  Visit(v, "simulationSpeed", simulationSpeed);
  Visit(v, "material", material);
}

}  // namespace engine
