/*
 * Passes shake requests on to the registered shaker and drops them while there is none.
 */
#include "game/player/drone_camera_effects.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/player/drone_camera_shaker.h"

namespace game {

void DroneCameraEffects::Shake(engine::Vec3 power, engine::Vec3 position) {
  if (DroneCameraShaker* shaker = Shaker.Get()) shaker->Shake(power, position);
}

void DroneCameraEffects::ShakeFromMainCamera(float mult, engine::Vec3 power) {
  // The multiplier stays on the shaker, so later plain Shake calls are scaled by it too.
  if (DroneCameraShaker* shaker = Shaker.Get()) shaker->ShakeMult = mult;
  if (const engine::Camera* main = engine::Camera::main()) Shake(power, main->transform().Position());
}

}  // namespace game
