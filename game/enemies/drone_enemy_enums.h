#pragma once
// The enumerations of the drone levels' own units, stored in their scenes.
#include <cstdint>
#include <string_view>

#include "engine/core/field_visitor.h"

namespace game {

// The kind of a drone-level destructible. There is no member 0.
enum class DroneEnemyType : int32_t { Person = 1, Truck = 2, Tanks = 3, Buildings = 4 };

// The opening state of a drone-level soldier.
enum class DroneEnemyCustomState : int32_t { Idle = 0, Patrolling = 1, Shoot = 2, Run = 3 };

// The current state of a drone-level soldier; Stagger and Die are never entered.
enum class DroneEnemyAi_Behavior : int32_t {
  Idle = 0,
  Patrolling = 1,
  Run = 2,
  Scared = 3,
  Aim = 4,
  Shoot = 5,
  Stagger = 6,
  Die = 7
};

}  // namespace game

template <>
struct engine::EnumNames<game::DroneEnemyType> {
  static constexpr std::string_view names[] = {"Person", "Truck", "Tanks", "Buildings"};
  static constexpr int values[] = {1, 2, 3, 4};
};

template <>
struct engine::EnumNames<game::DroneEnemyCustomState> {
  static constexpr std::string_view names[] = {"Idle", "Patrolling", "Shoot", "Run"};
  static constexpr int values[] = {0, 1, 2, 3};
};

template <>
struct engine::EnumNames<game::DroneEnemyAi_Behavior> {
  static constexpr std::string_view names[] = {"Idle", "Patrolling", "Run", "Scared", "Aim", "Shoot", "Stagger", "Die"};
  static constexpr int values[] = {0, 1, 2, 3, 4, 5, 6, 7};
};
