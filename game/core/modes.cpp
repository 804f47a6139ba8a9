/*
 * Converts modes and scenes to and from their names through the EnumNames tables, and tells
 * control-type scenes from the rest.
 */
#include "game/core/modes.h"

namespace game {
namespace {

template <class E>
std::string_view NameOf(E value) {
  const auto& names = engine::EnumNames<E>::names;
  const auto& values = engine::EnumNames<E>::values;
  for (size_t i = 0; i < std::size(values); ++i) {
    // Matches on the stored number rather than the position, so a table stays correct even if its
    // values have gaps.
    if (values[i] == static_cast<int>(value)) return names[i];
  }
  return {};
}

}  // namespace

std::string_view ModeName(Modes mode) { return NameOf(mode); }

std::optional<Modes> ModeFromName(std::string_view name) {
  const auto& names = engine::EnumNames<Modes>::names;
  for (size_t i = 0; i < std::size(names); ++i) {
    // The comparison is exact, so "tank" does not find "Tank".
    if (names[i] == name) return static_cast<Modes>(engine::EnumNames<Modes>::values[i]);
  }
  return std::nullopt;
}

std::string_view SceneName(Scenes scene) { return NameOf(scene); }

bool IsControlTypeScene(Scenes scene) {
  // Without a default label, compilers that check switches can report a newly added scene; an
  // unlisted number returns false.
  switch (scene) {
    case Scenes::TankController:
    case Scenes::ArtilleryController:
    case Scenes::DroneController:
    case Scenes::TruckController: return true;
    case Scenes::Splash:
    case Scenes::Mainmenu:
    case Scenes::Gameplay: break;
  }
  return false;
}

}  // namespace game
