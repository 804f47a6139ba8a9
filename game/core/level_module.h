/*
 * Defines a record that pairs a system kind with references to two controllers, plus the name
 * table for that kind.
 */
#pragma once
// The level controller's list of optional systems; authored, read by nothing.
#include <cstdint>

#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "game/core/cinematic_controller.h"
#include "game/core/dailogue_controller.h"

namespace game {

enum class Mods : int32_t { CinematicsSystem = 0, DailoguesSystem = 1, ObjectivesSystem = 2 };

}  // namespace game

// Specialised outside namespace game, because a specialisation must sit in a namespace that
// encloses the engine template.
template <>
struct engine::EnumNames<game::Mods> {
  // Entry i here belongs to entry i of values, so both arrays must change together.
  static constexpr std::string_view names[] = {"CinematicsSystem", "DailoguesSystem", "ObjectivesSystem"};
  static constexpr int values[] = {0, 1, 2};
};

namespace game {

struct Module {
  // The member hides the enum of the same name inside this struct, hence the qualified type.
  game::Mods Mods = game::Mods::CinematicsSystem;
  engine::Ref<game::CinematicController> CinematicController;
  engine::Ref<game::DailogueController> DailogueController;

  void VisitFields(engine::FieldVisitor& v) {
    engine::Visit(v, "Mods", Mods);
    engine::Visit(v, "CinematicController", CinematicController);
    engine::Visit(v, "DailogueController", DailogueController);
  }
};

}  // namespace game
