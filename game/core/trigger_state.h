#pragma once
// When a cutscene or a dialogue of a level plays; stored by number in scenes, so the numbers are
// fixed.
#include <cstdint>

#include "engine/core/field_visitor.h"

namespace game {

enum class TriggerState : int32_t { Start = 0, End = 1, Checkpoint = 2 };

}  // namespace game

template <>
struct engine::EnumNames<game::TriggerState> {
  static constexpr std::string_view names[] = {"Start", "End", "Checkpoint"};
  static constexpr int values[] = {0, 1, 2};
};
