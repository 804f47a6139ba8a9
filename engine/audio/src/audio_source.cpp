/*
 * Keeps a source's playback state and queues one-shots; it produces no sound itself. Enabling may
 * start the clip and disabling stops it. The queue is separate from that state, so Stop leaves
 * pending one-shots in place.
 */
#include "engine/audio/audio_source.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/core/world.h"

namespace engine {

void AudioSource::Play() { state = State::Playing; }

void AudioSource::Stop() { state = State::Stopped; }

void AudioSource::Pause() {
  // Only a playing source can pause, so a later UnPause cannot start a stopped one.
  if (state == State::Playing) state = State::Paused;
}

void AudioSource::UnPause() {
  if (state == State::Paused) state = State::Playing;
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + gameObject().name + "' is not active; the one-shot " + std::string(clipName) +
                 " is not played");
    return;
  }
  // Volume and pitch are fixed at the call: volume 0.5 with scale 0.5 queues 0.25, whatever the
  // source is set to afterwards.
  oneShots.push_back({std::string(clipName), volume * volumeScale, pitch, World::Current().time.time});
}

std::vector<AudioSource::OneShot> AudioSource::TakeOneShots() { return std::exchange(oneShots, {}); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// A disabled source falls silent and starts again from the beginning.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  Visit(v, "clip", clip);
  Visit(v, "volume", volume);
  Visit(v, "pitch", pitch);
  Visit(v, "loop", loop);
  Visit(v, "playOnAwake", playOnAwake);
  Visit(v, "mute", mute);
}

void RegisterAudioTypes(TypeRegistry& types) { types.Register<AudioSource>(); }

}  // namespace engine
