#pragma once
// Game modes, control types and the scenes of the build order; their numbers are stored in
// preferences and level data, so they are fixed.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/field_visitor.h"

namespace game {

enum class Modes : int32_t { Story = 0, Tank = 1, Artillery = 2, Drone = 3, Truck = 4 };

enum class ControlType : int32_t { Sniper = 0, Tank = 1, Drone = 2, AntiAircraft = 3 };

// Build order; each scene's name is its member name.
enum class Scenes : int32_t {
  Splash = 0,
  Mainmenu = 1,
  Gameplay = 2,
  TankController = 3,
  ArtilleryController = 4,
  DroneController = 5,
  TruckController = 6,
};

// The member name of a mode ("Story" ...), or "" for a number outside the enumeration.
std::string_view ModeName(Modes mode);
std::optional<Modes> ModeFromName(std::string_view name);
// The scene name of a build-order member ("Gameplay" ...).
std::string_view SceneName(Scenes scene);
// Whether `scene` is one of the control-type scenes a level adds to the gameplay scene
// (TankController, ArtilleryController, DroneController, TruckController).
bool IsControlTypeScene(Scenes scene);

}  // namespace game

template <>
struct engine::EnumNames<game::Modes> {
  static constexpr std::string_view names[] = {"Story", "Tank", "Artillery", "Drone", "Truck"};
  static constexpr int values[] = {0, 1, 2, 3, 4};
};

template <>
struct engine::EnumNames<game::ControlType> {
  static constexpr std::string_view names[] = {"Sniper", "Tank", "Drone", "AntiAircraft"};
  static constexpr int values[] = {0, 1, 2, 3};
};

template <>
struct engine::EnumNames<game::Scenes> {
  static constexpr std::string_view names[] = {
      "Splash", "Mainmenu", "Gameplay", "TankController", "ArtilleryController", "DroneController", "TruckController"};
  static constexpr int values[] = {0, 1, 2, 3, 4, 5, 6};
};
