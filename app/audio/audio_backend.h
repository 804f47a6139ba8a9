#pragma once
// Plays the engine's audio sources through SDL_mixer with the clips synthesised at start-up. The
// window's loop calls Update once a frame: each playing source holds one voice (started, paused,
// resumed and stopped with it, its volume followed), and the one-shots the sources queued since
// the last frame play over them. Music sources play at the stored music volume, all others at
// the stored effects volume. Pitch is not applied.
//
//   audio::AudioBackend sound;
//   sound.StartOpening();    // optional: the device and clips are readied on a worker thread
//   sound.Open();            // without an audio device: silent, one info line
//   ... each frame: sound.Update(world);
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/audio/synthesised_clip.h"
#include "engine/base/status.h"
#include "engine/core/object.h"

struct Mix_Chunk;

namespace engine {
class AudioSource;
class World;
}  // namespace engine

namespace audio {

inline constexpr int kVoices = 32;  // mixer channels: held clips and one-shots together

class AudioBackend {
public:
  AudioBackend() = default;
  ~AudioBackend();
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

  // Opens the audio device and synthesises the clips. Without a device (headless, CI) the backend
  // stays silent: the status says why, one info line says so, and Update only takes the queued
  // one-shots so they do not pile up.
  engine::Status Open();
  // Does the work of Open on a worker thread, so the device opens and the clips are made while
  // the game loads; Open then waits for it and reports, on the calling thread. Nothing else may
  // be called between the two.
  void StartOpening();
  bool Silent() const { return !open; }

  void Update(engine::World& world);

  // A source's held clip as the mixer has it.
  struct Voice {
    engine::ObjectId source;
    ClipKind clip = ClipKind::ButtonClick;
    bool sounding = false;  // the mixer is playing it (paused included)
    bool paused = false;
    int volume = 0;  // 0..128, the mixer's scale
  };
  std::vector<Voice> Voices() const;
  // Mixer channels playing now: held clips and one-shots.
  int Sounding() const;

private:
  struct Held {
    engine::ObjectId source;
    ClipKind clip;
    int channel = -1;  // -1 once a clip that does not loop has played out
    bool paused = false;
    bool seen = false;  // the source was found this frame
  };

  // Opens the device and makes the clips; why it could not, or empty. Logs nothing, so it can
  // run on the worker thread.
  std::string OpenDevice();
  ClipKind Resolve(const std::string& name, bool loops);
  void Follow(engine::AudioSource& source, float musicVolume, float effectsVolume);
  // Starts `clip` on a free channel at `volume` (0..1); the channel, or -1 when all are busy.
  int Start(ClipKind clip, float volume, bool loops);
  void Release(Held& held) const;

  bool open = false;
  bool sdlAudio = false;                                 // the SDL audio subsystem is ours to quit
  std::array<std::vector<int16_t>, kClipKinds> samples;  // stereo, the chunks' memory
  std::array<Mix_Chunk*, kClipKinds> chunks{};
  std::vector<Held> held;
  std::vector<engine::AudioSource*> sources;  // this frame's, kept for its storage
  // Clip names seen, and what they play: [0] for one-shots and single plays, [1] for loops.
  std::array<std::map<std::string, ClipKind, std::less<>>, 2> resolved;
  std::set<std::string, std::less<>> reported;  // names without a clip of their own, logged once
  bool toldBusy = false;
  std::thread opening;         // StartOpening's worker, until Open waits for it
  std::string openingFailure;  // what the worker found, for Open to report
};

}  // namespace audio
