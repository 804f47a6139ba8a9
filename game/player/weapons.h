#pragma once
// The player's weapons and the kinds of missile in flight. Weapon indices are 1-based: there is
// no weapon 0.
#include <cstdint>

#include "engine/core/field_visitor.h"

namespace game {

enum class Weapons : int32_t { MachineGun = 1, OneTapMissile = 2, HomingMissile = 3 };

enum class Missiles : int32_t { OneTapMissile = 1, HomingMissile = 2 };

}  // namespace game

template <>
struct engine::EnumNames<game::Weapons> {
  static constexpr std::string_view names[] = {"MachineGun", "OneTapMissile", "HomingMissile"};
  static constexpr int values[] = {1, 2, 3};
};

template <>
struct engine::EnumNames<game::Missiles> {
  static constexpr std::string_view names[] = {"OneTapMissile", "HomingMissile"};
  static constexpr int values[] = {1, 2};
};
