#pragma once
// A particle effect as a model: whether it plays, how long, and the settings the game changes
// (start size, emission rate). Play, Pause and Stop reach the systems on child objects too,
// unless told otherwise. A system that does not loop stops once its last particles have lived
// out (duration + startLifetime).
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/render/material.h"

namespace engine {

class ParticleSystem : public Behaviour {
public:
  float duration = 5.0f;  // one cycle [s]
  bool looping = true;
  bool playOnAwake = true;     // starts playing when enabled
  float startSize = 1.0f;      // [m]
  float startLifetime = 5.0f;  // [s]
  float startSpeed = 5.0f;     // [m/s]
  Vec4 startColor{1.0f};
  float emissionRate = 10.0f;  // particles per second
  float simulationSpeed = 1.0f;
  Ref<Material> material;  // how a particle looks; its shader picks additive or alpha blending

  void Play(bool withChildren = true);
  // Keeps the particles where they are until Play.
  void Pause(bool withChildren = true);
  void Stop(bool withChildren = true);

  bool isPlaying() const { return state == State::Playing; }
  bool isPaused() const { return state == State::Paused; }
  bool isStopped() const { return state == State::Stopped; }
  float time() const { return time_; }          // into the current cycle [s]
  double playedTime() const { return played; }  // since Play, at the simulation speed [s]

  void OnEnable() override;
  void Update() override;
  void VisitFields(FieldVisitor& v) override;

private:
  enum class State { Stopped, Playing, Paused };
  template <class F>
  void ForEach(bool withChildren, F&& apply);

  State state = State::Stopped;
  float time_ = 0.0f;
  double played = 0.0;  // since Play [s]
};

}  // namespace engine
