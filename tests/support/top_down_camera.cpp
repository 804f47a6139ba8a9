/*
 * Adds a tagged camera object to the given world and returns its lens for further changes.
 */
#include "tests/support/top_down_camera.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace testing_support {

engine::Camera& AddTopDownCamera(engine::World& world) {
  engine::GameObject& camera = world.CreateObject("Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0.0f, 50.0f, 0.0f});
  camera.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
  auto& lens = camera.AddComponent<engine::Camera>();
  lens.orthographic = true;
  // Half the visible height: 20 on each side of the centre gives the 40 m.
  lens.orthographicSize = 20.0f;
  return lens;
}

}  // namespace testing_support
