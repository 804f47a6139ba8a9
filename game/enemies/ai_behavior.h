#pragma once
// A soldier's current state; stored by number in scenes and templates, so the numbers are fixed.
#include <cstdint>

#include "engine/core/field_visitor.h"

namespace game {

enum class AiBehavior : int32_t {
  Idle = 0,
  Patrolling = 1,
  Run = 2,
  Scared = 3,
  Aim = 4,
  Shoot = 5,
  Sit = 6,
  Salute = 7,
  ChaseEnemy = 8,
  FollowPlayer = 9,
};

// The member name ("Patrolling" ...), or "Unknown" for a number outside the enumeration.
const char* ToString(AiBehavior behavior);

}  // namespace game

template <>
struct engine::EnumNames<game::AiBehavior> {
  static constexpr std::string_view names[] = {"Idle",  "Patrolling", "Run",    "Scared",     "Aim",
                                               "Shoot", "Sit",        "Salute", "ChaseEnemy", "FollowPlayer"};
  static constexpr int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
};
