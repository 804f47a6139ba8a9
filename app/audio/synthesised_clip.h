#pragma once
// The game's sounds, made in code when the audio backend opens: small procedural synthesis
// (noise bursts shaped by envelopes and filters, swept tones, a short music loop). The same kind
// always gives the same samples. Loops join their end to their start without a click.
#include <cstdint>
#include <string_view>
#include <vector>

namespace audio {

enum class ClipKind : uint8_t {
  RifleShot,
  MachineGunShot,
  MissileLaunch,
  MissileFlight,
  Explosion,
  EnemyRocket,
  Flare,
  ButtonClick,
  DroneHum,
  Music,
};
inline constexpr int kClipKinds = 10;

inline constexpr int kSampleRate = 44100;  // [Hz], mono

struct ClipShape {
  std::string_view name;  // the clip name content uses for it, in the content's snake_case
  float seconds;
  bool loops;  // made to repeat seamlessly (a held sound or the music)
};

// Name, length and looping of each kind.
const ClipShape& ShapeOf(ClipKind kind);

// The kind's samples at kSampleRate, peaking just below full scale.
std::vector<int16_t> Synthesise(ClipKind kind);

}  // namespace audio
