/*
 * Turns a state into its name; a negative number becomes a huge index, so it also yields
 * "Unknown".
 */
#include "game/enemies/ai_behavior.h"

#include <iterator>

namespace game {

const char* ToString(AiBehavior behavior) {
  const auto index = static_cast<size_t>(behavior);
  const auto& names = engine::EnumNames<AiBehavior>::names;
  return index < std::size(names) ? names[index].data() : "Unknown";
}

}  // namespace game
