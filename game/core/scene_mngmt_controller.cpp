#include "game/core/scene_mngmt_controller.h"

#include "engine/core/world.h"

namespace game {

void SceneMngmtController::Awake() {
  // The copy a reloaded scene brings would pile up.
  if (!_instance.Claim(this)) {
    gameObject().world().Destroy(gameObject());
    return;
  }
  gameObject().world().DontDestroyOnLoad(gameObject());
}

void SceneMngmtController::LoadScene(Scenes i) {
  gameObject().world().LoadScene(SceneName(i), engine::LoadSceneMode::Single);
}

}  // namespace game
