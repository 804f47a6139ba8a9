#include "app/audio/audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "app/audio/clip_choice.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/core/preference_keys.h"

namespace audio {
namespace {

constexpr int kChannels = 2;
constexpr int kChunkBytes = 1024;
constexpr float kFullVolume = 1.0f;  // a volume never stored is full, as the game reads it

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

engine::Status Silence(const std::string& why) {
  engine::Log::Info("audio: " + why + "; the game runs silent");
  return engine::Status::Failed(why);
}

}  // namespace

AudioBackend::~AudioBackend() {
  if (opening.joinable()) opening.join();
  if (open) {
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
  }
  if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioBackend::StartOpening() {
  if (open || opening.joinable()) return;
  opening = std::thread([this] {
    openingFailure = OpenDevice();
    SDL_TLSCleanup();  // SDL's per-thread state (its error text) of a thread SDL did not start
  });
}

engine::Status AudioBackend::Open() {
  std::string why;
  if (opening.joinable()) {
    opening.join();
    why = std::move(openingFailure);
  } else if (!open) {
    why = OpenDevice();
  }
  if (!why.empty()) return Silence(why);
  return {};
}

std::string AudioBackend::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio (") + SDL_GetError() + ")";
  // No format changes allowed: SDL converts for the device, so the clips are made in one format.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kChannels, kChunkBytes, nullptr, 0) != 0) {
    std::string why = std::string("no audio device (") + Mix_GetError() + ")";
    // Let go of the audio drivers now: quitting them waits for their device watcher (up to a
    // tenth of a second with ALSA), which on a worker thread costs nothing.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return why;
  }
  sdlAudio = true;
  open = true;
  Mix_AllocateChannels(kVoices);
  for (int k = 0; k < kClipKinds; ++k) {
    const std::vector<int16_t> mono = Synthesise(static_cast<ClipKind>(k));
    std::vector<int16_t>& stereo = samples[static_cast<size_t>(k)];
    stereo.resize(mono.size() * kChannels);
    for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    chunks[static_cast<size_t>(k)] = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stereo.data()),
                                                       static_cast<Uint32>(stereo.size() * sizeof(int16_t)));
  }
  return {};
}

ClipKind AudioBackend::Resolve(const std::string& name, bool loops) {
  // Apart by looping: a missile name plays its launch once and its flight held.
  auto& names = resolved[loops ? 1 : 0];
  if (auto it = names.find(name); it != names.end()) return it->second;
  const ClipChoice choice = ChooseClip(name, loops);
  if (!choice.exact && reported.insert(name).second) {
    engine::Log::Info("audio: no clip named '" + name + "'; playing " + std::string(ShapeOf(choice.kind).name) +
                      " for it");
  }
  names.emplace(name, choice.kind);
  return choice.kind;
}

int AudioBackend::Start(ClipKind clip, float volume, bool loops) {
  const int channel = Mix_GroupAvailable(-1);
  if (channel < 0) {
    if (!toldBusy) engine::Log::Info("audio: all " + std::to_string(kVoices) + " voices busy; a sound is dropped");
    toldBusy = true;
    return -1;
  }
  // The volume is set before the clip starts, so no sample plays louder.
  Mix_Volume(channel, MixerVolume(volume));
  return Mix_PlayChannel(channel, chunks[static_cast<size_t>(clip)], loops ? -1 : 0);
}

void AudioBackend::Release(Held& h) const {
  if (h.channel >= 0) Mix_HaltChannel(h.channel);
  h.channel = -1;
}

void AudioBackend::Update(engine::World& world) {
  sources.clear();
  world.FindObjectsOfType(sources, /*includeInactive=*/true);  // one-shots queued before a deactivation still play
  if (!open) {
    for (engine::AudioSource* source : sources) source->TakeOneShots();
    return;
  }
  const engine::PreferenceStore& store = engine::PreferenceStore::Current();
  const float musicVolume = store.GetFloat(game::PrefKeys::music, kFullVolume);
  const float effectsVolume = store.GetFloat(game::PrefKeys::sfx, kFullVolume);
  // Clips that do not loop and have played out give their channel back first, before anything
  // new can be started on it.
  for (Held& h : held) {
    h.seen = false;
    if (h.channel >= 0 && Mix_Playing(h.channel) == 0) h.channel = -1;
  }
  for (engine::AudioSource* source : sources) Follow(*source, musicVolume, effectsVolume);
  // Sources destroyed, or on objects made inactive, fall silent.
  for (Held& h : held) {
    if (!h.seen) Release(h);
  }
  std::erase_if(held, [](const Held& h) { return !h.seen; });
}

void AudioBackend::Follow(engine::AudioSource& source, float musicVolume, float effectsVolume) {
  const auto busOf = [&](ClipKind clip) { return clip == ClipKind::Music ? musicVolume : effectsVolume; };
  for (const engine::AudioSource::OneShot& shot : source.TakeOneShots()) {
    if (source.mute || shot.clip.empty()) continue;
    const ClipKind clip = Resolve(shot.clip, false);
    Start(clip, shot.volume * busOf(clip), false);
  }
  auto it = std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.source == source.Id(); });
  const bool wanted = !source.clip.empty() && (source.isPlaying() || source.isPaused());
  if (!wanted) {
    if (it != held.end()) Release(*it);  // dropped as unseen below
    return;
  }
  const ClipKind clip = Resolve(source.clip, source.loop);
  if (it != held.end() && it->clip != clip) {
    Release(*it);  // a new clip starts from its beginning
    held.erase(it);
    it = held.end();
  }
  const float volume = source.mute ? 0.0f : source.volume * busOf(clip);
  if (it == held.end()) {
    // A paused source that holds no voice has nothing to keep; it starts when it plays.
    if (source.isPlaying()) held.push_back({source.Id(), clip, Start(clip, volume, source.loop), false, true});
    return;
  }
  Held& h = *it;
  h.seen = true;
  if (h.channel < 0) return;  // played out: the source plays on silently until stopped
  Mix_Volume(h.channel, MixerVolume(volume));
  if (source.isPaused() && !h.paused) Mix_Pause(h.channel);
  if (source.isPlaying() && h.paused) Mix_Resume(h.channel);
  h.paused = source.isPaused();
}

std::vector<AudioBackend::Voice> AudioBackend::Voices() const {
  std::vector<Voice> out;
  for (const Held& h : held) {
    Voice v{h.source, h.clip};
    if (open && h.channel >= 0) {
      v.sounding = Mix_Playing(h.channel) != 0;
      v.paused = Mix_Paused(h.channel) != 0;
      v.volume = Mix_Volume(h.channel, -1);
    }
    out.push_back(v);
  }
  return out;
}

int AudioBackend::Sounding() const { return open ? Mix_Playing(-1) : 0; }

}  // namespace audio
