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

// First match wins: "rocket_destroyed" is an explosion, "rocket_launch" the enemy's rocket,
// "MachineGunFire" a machine gun.
constexpr Hint kHints[] = {
    {"music", ClipKind::Music},
    {"theme", ClipKind::Music},
    {"song", ClipKind::Music},
    {"click", ClipKind::ButtonClick},
    {"button", ClipKind::ButtonClick},
    {"explo", ClipKind::Explosion},
    {"destroy", ClipKind::Explosion},
    {"blast", ClipKind::Explosion},
    {"blown", ClipKind::Explosion},
    {"boom", ClipKind::Explosion},
    {"flare", ClipKind::Flare},
    {"rocket", ClipKind::EnemyRocket},
    {"rpg", ClipKind::EnemyRocket},
    {"missile", ClipKind::MissileLaunch},
    {"launch", ClipKind::MissileLaunch},
    {"machine", ClipKind::MachineGunShot},
    {"minigun", ClipKind::MachineGunShot},
    {"gatling", ClipKind::MachineGunShot},
    {"rifle", ClipKind::RifleShot},
    {"sniper", ClipKind::RifleShot},
    {"shot", ClipKind::RifleShot},
    {"gun", ClipKind::RifleShot},
    {"fire", ClipKind::RifleShot},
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
  ClipKind kind = ClipKind::ButtonClick;
  for (const Hint& hint : kHints) {
    if (lower.find(hint.word) != std::string::npos) {
      kind = hint.kind;
      break;
    }
  }
  // A held sound needs a clip made to loop: the roar of a missile in flight for the sounds of
  // weapons and fire ("rocket_flight", "fire_loop"), the hum for the rest.
  if (loops && !ShapeOf(kind).loops)
    kind = kind == ClipKind::ButtonClick ? ClipKind::DroneHum : ClipKind::MissileFlight;
  return {kind, false};
}

}  // namespace audio
