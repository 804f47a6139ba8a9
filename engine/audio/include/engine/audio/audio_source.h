#pragma once
// A sound emitter as a model: the clip it holds (by asset name) and how it plays it. What it is
// asked to play is recorded, so a sound backend can play it and tests can see it: the clip held
// plays until Stop (there are no clip lengths here), and one-shots queue until taken.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/type_info.h"

namespace engine {

class AudioSource : public Behaviour {
public:
  struct OneShot {
    std::string clip;
    float volume = 1.0f;  // the source's volume times the shot's scale
    float pitch = 1.0f;
    double time = 0.0;  // game time it was asked for [s]
  };

  std::string clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = true;  // plays the clip when enabled
  bool mute = false;

  void Play();
  void Stop();
  // Keeps the place in the clip until UnPause or Play.
  void Pause();
  void UnPause();
  bool isPlaying() const { return state == State::Playing; }
  // Paused keeps the place in the clip; a backend holds the voice rather than ending it.
  bool isPaused() const { return state == State::Paused; }
  // Plays `clipName` once over whatever plays; `volumeScale` multiplies the source's volume.
  // Not on a source that is disabled or on an inactive object (logged as a warning).
  void PlayOneShot(std::string_view clipName, float volumeScale = 1.0f);

  // One-shots asked for since the last call, oldest first; the backend takes them each frame.
  std::vector<OneShot> TakeOneShots();
  const std::vector<OneShot>& PendingOneShots() const { return oneShots; }

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

private:
  enum class State { Stopped, Playing, Paused };

  State state = State::Stopped;
  std::vector<OneShot> oneShots;
};

// Registers the audio components for content files.
void RegisterAudioTypes(TypeRegistry& types);

}  // namespace engine
