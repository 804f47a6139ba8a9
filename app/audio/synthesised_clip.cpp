#include "app/audio/synthesised_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/base/random.h"

namespace audio {
namespace {

constexpr std::array<ClipShape, kClipKinds> kShapes = {{
    {"rifle_shot", 0.6f, false},
    {"machine_gun_shot", 0.18f, false},
    {"missile_launch", 1.4f, false},
    {"missile_flight", 2.0f, true},
    {"explosion", 2.5f, false},
    {"enemy_rocket", 1.6f, false},
    {"flare", 1.2f, false},
    {"button_click", 0.06f, false},
    {"drone_hum", 2.0f, true},
    {"music", 8.0f, true},
}};

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPeak = 0.9f;      // of full scale, after normalising
constexpr float kEndFade = 0.05f;  // [s] at the end of a one-shot

float Seconds(size_t sample) { return static_cast<float>(sample) / kSampleRate; }

// A rise over `attack` seconds, then an exponential fall with time constant `decay` [s].
float Envelope(float t, float attack, float decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// White noise in [-1, 1]; each clip seeds its own stream, so every clip is the same each run.
std::vector<float> Noise(size_t length, uint64_t seed) {
  engine::Random random(seed);
  std::vector<float> out(length);
  for (float& s : out) s = random.Range(-1.0f, 1.0f);
  return out;
}

// A one-pole low-pass whose cut-off may move over time; `cutoff(t)` in Hz.
template <class Cutoff>
void LowPass(std::vector<float>& samples, Cutoff cutoff) {
  float state = 0.0f;
  for (size_t i = 0; i < samples.size(); ++i) {
    const float a = 1.0f - std::exp(-kTwoPi * cutoff(Seconds(i)) / kSampleRate);
    state += a * (samples[i] - state);
    samples[i] = state;
  }
}

// Adds a sine whose frequency `hz(t)` may sweep, shaped by `gain(t)`.
template <class Frequency, class Gain>
void AddTone(std::vector<float>& samples, Frequency hz, Gain gain) {
  float phase = 0.0f;
  for (size_t i = 0; i < samples.size(); ++i) {
    const float t = Seconds(i);
    samples[i] += gain(t) * std::sin(phase);
    phase = std::fmod(phase + kTwoPi * hz(t) / kSampleRate, kTwoPi);
  }
}

// A noise burst: filtered noise under an envelope, mixed in at `level`.
template <class Cutoff, class Gain>
void AddNoise(std::vector<float>& samples, uint64_t seed, Cutoff cutoff, Gain gain, float level = 1.0f) {
  std::vector<float> noise = Noise(samples.size(), seed);
  LowPass(noise, cutoff);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] += level * gain(Seconds(i)) * noise[i];
}

// Crossfades the last `seconds` into the first, then drops them: the end then runs into the start.
void JoinEnds(std::vector<float>& samples, float seconds) {
  const auto fade = static_cast<size_t>(seconds * kSampleRate);
  const size_t keep = samples.size() - fade;
  for (size_t i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    samples[i] = samples[i] * w + samples[keep + i] * (1.0f - w);
  }
  samples.resize(keep);
}

std::vector<float> Shot(size_t length, uint64_t seed, float brightness, float body, float decay) {
  std::vector<float> s(length, 0.0f);
  AddNoise(
      s, seed, [=](float t) { return 800.0f + brightness * std::exp(-t / 0.05f); },
      [=](float t) { return Envelope(t, 0.001f, decay); });
  AddTone(
      s, [=](float t) { return body * (0.5f + 0.5f * std::exp(-t / 0.03f)); },
      [=](float t) { return 0.8f * Envelope(t, 0.001f, decay * 0.7f); });
  return s;
}

std::vector<float> Music(size_t length) {
  std::vector<float> s(length, 0.0f);
  // 120 beats a minute, four bars of four: a bass note on each beat, a chord on each bar and a
  // hi-hat between the beats. Every note dies inside its own slot, so the loop joins cleanly.
  constexpr float kBeat = 0.5f;
  constexpr float kRoots[4] = {55.0f, 55.0f, 65.41f, 49.0f};  // A1 A1 C2 G1
  engine::Random hats(0x4a7);
  std::vector<float> hat(static_cast<size_t>(0.05f * kSampleRate));
  for (float& h : hat) h = hats.Range(-1.0f, 1.0f);
  for (size_t i = 0; i < length; ++i) {
    const float t = Seconds(i);
    const int beat = static_cast<int>(t / kBeat);
    const float inBeat = t - static_cast<float>(beat) * kBeat;
    const int bar = beat / 4;
    const float inBar = t - static_cast<float>(bar) * 4.0f * kBeat;
    const float root = kRoots[bar % 4];
    const float release = std::clamp((kBeat - inBeat) / 0.02f, 0.0f, 1.0f);
    float v = 0.5f * Envelope(inBeat, 0.005f, 0.12f) * release * std::sin(kTwoPi * root * inBeat);
    const float barRelease = std::clamp((4.0f * kBeat - inBar) / 0.05f, 0.0f, 1.0f);
    const float pad = 0.12f * Envelope(inBar, 0.2f, 1.2f) * barRelease;
    for (const float ratio : {4.0f, 5.04f, 6.0f}) v += pad * std::sin(kTwoPi * root * ratio * inBar);
    const float offBeat = inBeat - kBeat / 2.0f;
    const auto hatIndex = static_cast<size_t>(offBeat * kSampleRate);
    if (offBeat >= 0.0f && hatIndex < hat.size()) v += 0.15f * std::exp(-offBeat / 0.01f) * hat[hatIndex];
    s[i] = v;
  }
  return s;
}

std::vector<float> Raw(ClipKind kind, size_t length) {
  const auto seed = static_cast<uint64_t>(kind) + 1;
  std::vector<float> s(length, 0.0f);
  switch (kind) {
    case ClipKind::RifleShot: return Shot(length, seed, 6000.0f, 110.0f, 0.08f);
    case ClipKind::MachineGunShot: return Shot(length, seed, 9000.0f, 150.0f, 0.03f);
    case ClipKind::MissileLaunch:
      AddNoise(
          s, seed, [](float t) { return 400.0f + 2400.0f * std::min(1.0f, t / 0.6f); },
          [](float t) { return Envelope(t, 0.03f, 0.5f); });
      AddTone(
          s, [](float) { return 70.0f; }, [](float t) { return 0.5f * Envelope(t, 0.02f, 0.3f); });
      return s;
    case ClipKind::MissileFlight: {
      // Made longer by the crossfade, then joined; the roar breathes four times a second.
      s.resize(length + static_cast<size_t>(0.2f * kSampleRate));
      AddNoise(
          s, seed, [](float) { return 1500.0f; }, [](float t) { return 0.8f + 0.2f * std::sin(kTwoPi * 4.0f * t); });
      JoinEnds(s, 0.2f);
      return s;
    }
    case ClipKind::Explosion:
      AddNoise(
          s, seed, [](float t) { return 150.0f + 1800.0f * std::exp(-t / 0.25f); },
          [](float t) { return Envelope(t, 0.004f, 0.6f); });
      AddTone(
          s, [](float t) { return 30.0f + 30.0f * std::exp(-t / 0.2f); },
          [](float t) { return Envelope(t, 0.004f, 0.4f); });
      return s;
    case ClipKind::EnemyRocket:
      AddTone(
          s, [](float t) { return 600.0f + 1200.0f * std::exp(-t / 0.6f); },
          [](float t) { return 0.35f * Envelope(t, 0.15f, 0.6f); });
      AddNoise(
          s, seed, [](float) { return 2000.0f; }, [](float t) { return Envelope(t, 0.1f, 0.5f); }, 0.7f);
      return s;
    case ClipKind::Flare: {
      // A pop, then the hiss of the burning flare: the noise above a low-pass.
      std::vector<float> hiss = Noise(length, seed);
      std::vector<float> low = hiss;
      LowPass(low, [](float) { return 3000.0f; });
      for (size_t i = 0; i < length; ++i) {
        const float t = Seconds(i);
        s[i] = 0.5f * Envelope(t, 0.03f, 0.4f) * (hiss[i] - low[i]) + Envelope(t, 0.001f, 0.01f) * low[i];
      }
      return s;
    }
    case ClipKind::ButtonClick:
      AddTone(
          s, [](float) { return 2000.0f; }, [](float t) { return Envelope(t, 0.0005f, 0.008f); });
      AddNoise(
          s, seed, [](float) { return 6000.0f; }, [](float t) { return Envelope(t, 0.0005f, 0.003f); }, 0.3f);
      return s;
    case ClipKind::DroneHum: {
      // Harmonics of 110 Hz with a 25 Hz rotor flutter: whole cycles in 2 s, so it loops as is.
      for (size_t i = 0; i < length; ++i) {
        const float t = Seconds(i);
        const float flutter = 0.75f + 0.25f * std::sin(kTwoPi * 25.0f * t);
        s[i] = flutter * (0.6f * std::sin(kTwoPi * 110.0f * t) + 0.3f * std::sin(kTwoPi * 220.0f * t) +
                          0.15f * std::sin(kTwoPi * 330.0f * t));
      }
      return s;
    }
    case ClipKind::Music: return Music(length);
  }
  return s;
}

}  // namespace

const ClipShape& ShapeOf(ClipKind kind) { return kShapes[static_cast<size_t>(kind)]; }

std::vector<int16_t> Synthesise(ClipKind kind) {
  const auto length = static_cast<size_t>(std::lround(ShapeOf(kind).seconds * kSampleRate));
  std::vector<float> raw = Raw(kind, length);
  if (!ShapeOf(kind).loops) {
    // A one-shot fades to nothing at its end, so no tail is cut off with a click.
    const size_t fade = std::min(raw.size(), static_cast<size_t>(kEndFade * kSampleRate));
    for (size_t i = 0; i < fade; ++i) raw[raw.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  float peak = 0.0f;
  for (const float s : raw) peak = std::max(peak, std::abs(s));
  const float gain = peak > 0.0f ? kPeak / peak : 0.0f;
  std::vector<int16_t> out(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) out[i] = static_cast<int16_t>(std::lround(raw[i] * gain * 32767.0f));
  return out;
}

}  // namespace audio
