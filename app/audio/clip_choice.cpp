#include "app/audio/clip_choice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace audio {
namespace {

struct Hint {
  std::string_view word;  // lower case, found anywhere in the name
  ClipKind kind;
};

// First match wins: "MissileExplosion" is an explosion, "MachineGunShot" a machine gun.
constexpr Hint kHints[] = {
    {"music", ClipKind::Music},
    {"theme", ClipKind::Music},
    {"song", ClipKind::Music},
    {"click", ClipKind::ButtonClick},
    {"button", ClipKind::ButtonClick},
    {"explo", ClipKind::Explosion},
    {"blast", ClipKind::Explosion},
    {"blown", ClipKind::Explosion},
    {"boom", ClipKind::Explosion},
    {"flare", ClipKind::Flare},
    {"launch", ClipKind::MissileLaunch},
    {"missile", ClipKind::MissileLaunch},
    {"rocket", ClipKind::EnemyRocket},
    {"rpg", ClipKind::EnemyRocket},
    {"machine", ClipKind::MachineGunShot},
    {"minigun", ClipKind::MachineGunShot},
    {"gatling", ClipKind::MachineGunShot},
    {"rifle", ClipKind::RifleShot},
    {"sniper", ClipKind::RifleShot},
    {"shot", ClipKind::RifleShot},
    {"gun", ClipKind::RifleShot},
    {"drone", ClipKind::DroneHum},
    {"hum", ClipKind::DroneHum},
    {"engine", ClipKind::DroneHum},
    {"rotor", ClipKind::DroneHum},
};

}  // namespace

ClipChoice ChooseClip(std::string_view name, bool loops) {
  for (int k = 0; k < kClipKinds; ++k) {
    const auto kind = static_cast<ClipKind>(k);
    if (name == ShapeOf(kind).name) return {kind, true};
  }
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const Hint& hint : kHints) {
    if (lower.find(hint.word) == std::string::npos) continue;
    // A missile sound that loops is the missile in flight.
    if (hint.kind == ClipKind::MissileLaunch && loops) return {ClipKind::MissileFlight, false};
    return {hint.kind, false};
  }
  return {loops ? ClipKind::DroneHum : ClipKind::ButtonClick, false};
}

}  // namespace audio
