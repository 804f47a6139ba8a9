#pragma once
// The level controller's list of optional systems; authored, read by nothing.
#include <cstdint>

#include "engine/core/field_visitor.h"

namespace game {

enum class Mods : int32_t { CinematicsSystem = 0, DailoguesSystem = 1, ObjectivesSystem = 2 };

}  // namespace game

template <>
struct engine::EnumNames<game::Mods> {
  static constexpr std::string_view names[] = {"CinematicsSystem", "DailoguesSystem", "ObjectivesSystem"};
  static constexpr int values[] = {0, 1, 2};
};

namespace game {

// The cinematic and dialogue controller references join this record with those controllers.
struct Module {
  game::Mods Mods = game::Mods::CinematicsSystem;

  void VisitFields(engine::FieldVisitor& v) { engine::Visit(v, "Mods", Mods); }
};

}  // namespace game
