/*
 * Passes the random-sound switch to a field visitor under its member name.
 */
#include "game/core/gameplay_sound_controller.h"

#include "engine/core/field_visitor.h"

namespace game {

void GameplaySoundController::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "playRandomSounds", playRandomSounds);
}

}  // namespace game
