#pragma once
// What a soldier or vehicle of a level record is and how it behaves; stored by number in level
// records (numbered from 0 in declaration order), so the numbers are fixed.
#include <cstdint>

#include "engine/core/field_visitor.h"

namespace game {

enum class EnemyType : int32_t { Soldier = 0, Truck = 1, Tank = 2, SUV = 3 };

enum class EnemySoldierType : int32_t { Soldier = 0, RpgSoldier = 1 };

// Behaviour when a soldier starts.
enum class CustomStartState : int32_t {
  Idle = 0,
  Patrolling = 1,
  RunAndIdle = 2,
  RunAndShoot = 3,
  RunAndRun = 4,
  RunAndSalute = 5,
  Sit = 6,
  Shoot = 7,
  ChaseEnemy = 8,
  FollowPlayer = 9,
};

// Behaviour when a soldier is first hit.
enum class CustomHitState : int32_t { Scared = 0, Idle = 1, RunAndIdle = 2, RunAndShoot = 3, RunAndRun = 4 };

// Behaviour once the hit reaction is over.
enum class CustomAfterHitState : int32_t { Shoot = 0, Idle = 1, Patrolling = 2, Sit = 3 };

enum class WeaponType : int32_t { Assault = 0, RocketLauncher = 1 };

}  // namespace game

template <>
struct engine::EnumNames<game::EnemyType> {
  static constexpr std::string_view names[] = {"Soldier", "Truck", "Tank", "SUV"};
  static constexpr int values[] = {0, 1, 2, 3};
};

template <>
struct engine::EnumNames<game::EnemySoldierType> {
  static constexpr std::string_view names[] = {"Soldier", "RpgSoldier"};
  static constexpr int values[] = {0, 1};
};

template <>
struct engine::EnumNames<game::CustomStartState> {
  static constexpr std::string_view names[] = {"Idle",       "Patrolling",   "RunAndIdle", "RunAndShoot",
                                               "RunAndRun",  "RunAndSalute", "Sit",        "Shoot",
                                               "ChaseEnemy", "FollowPlayer"};
  static constexpr int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
};

template <>
struct engine::EnumNames<game::CustomHitState> {
  static constexpr std::string_view names[] = {"Scared", "Idle", "RunAndIdle", "RunAndShoot", "RunAndRun"};
  static constexpr int values[] = {0, 1, 2, 3, 4};
};

template <>
struct engine::EnumNames<game::CustomAfterHitState> {
  static constexpr std::string_view names[] = {"Shoot", "Idle", "Patrolling", "Sit"};
  static constexpr int values[] = {0, 1, 2, 3};
};

template <>
struct engine::EnumNames<game::WeaponType> {
  static constexpr std::string_view names[] = {"Assault", "RocketLauncher"};
  static constexpr int values[] = {0, 1};
};
