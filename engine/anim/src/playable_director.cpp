/*
 * Advances a playback clock by the frame's delta time while playing and applies the wrap mode once
 * the clock reaches the duration.
 */
#include "engine/anim/playable_director.h"

#include <cmath>

#include "engine/core/time.h"

namespace engine {

void PlayableDirector::Play() {
  time_ = 0.0;
  playing = true;
}

void PlayableDirector::Pause() { playing = false; }

void PlayableDirector::Resume() { playing = true; }

void PlayableDirector::Stop() {
  playing = false;
  time_ = 0.0;
}

void PlayableDirector::OnEnable() {
  if (playOnAwake) Play();
}

void PlayableDirector::OnDisable() { Stop(); }

void PlayableDirector::Update() {
  if (!playing) return;
  time_ += Time::deltaTime();
  if (time_ < duration) return;
  switch (extrapolationMode) {
    // `playing` stays set, so later updates pin the time here again.
    case DirectorWrapMode::Hold: time_ = duration; break;
    // Keeps the overshoot: with duration 2, a time of 2.5 becomes 0.5. fmod by zero would give
    // NaN, hence the guard.
    case DirectorWrapMode::Loop: time_ = duration > 0.0f ? std::fmod(time_, static_cast<double>(duration)) : 0.0; break;
    case DirectorWrapMode::None: Stop(); break;
  }
}

void PlayableDirector::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  Visit(v, "duration", duration);
  Visit(v, "playOnAwake", playOnAwake);
  Visit(v, "extrapolationMode", extrapolationMode);
}

}  // namespace engine
