#pragma once
// The entry point of the camera shake: weapons set the shaker's ShakeMult and call Shake.
#include "engine/base/math.h"
#include "engine/core/ref.h"

namespace game {

class DroneCameraShaker;

class DroneCameraEffects {
public:
  // The scene's shaker, registered when it starts; empty once its object is gone.
  static inline engine::Ref<DroneCameraShaker> Shaker;

  // Shakes the registered shaker with `power` from world point `position`; nothing without one.
  static void Shake(engine::Vec3 power, engine::Vec3 position);
  // Sets the shaker's ShakeMult to `mult` and shakes with `power` from the main camera's
  // position; only the multiplier without a main camera.
  static void ShakeFromMainCamera(float mult, engine::Vec3 power);
};

}  // namespace game
