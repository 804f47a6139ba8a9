#include "game/player/drone_camera_effects.h"

#include "game/player/drone_camera_shaker.h"

namespace game {

void DroneCameraEffects::Shake(engine::Vec3 power, engine::Vec3 position) {
  if (DroneCameraShaker* shaker = Shaker.Get()) shaker->Shake(power, position);
}

}  // namespace game
