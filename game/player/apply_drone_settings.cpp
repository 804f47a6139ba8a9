/*
 * Looks for the Ac130Rotator on its own object only; without one, Start does nothing.
 */
#include "game/player/apply_drone_settings.h"

#include "engine/core/game_object.h"
#include "game/player/ac130_rotator.h"

namespace game {

void Apply_Drone_Settings::Start() {
  if (auto* rotator = gameObject().GetComponent<Ac130Rotator>()) rotator->enabled(true);
}

}  // namespace game
