#include "game/core/scene_mngmt_controller.h"

#include "engine/world.h"

namespace game {

void SceneMngmtController::Awake() {
  _instance.Set(this);
  gameObject().world().DontDestroyOnLoad(gameObject());
}

void SceneMngmtController::LoadScene(Scenes i) {
  gameObject().world().LoadScene(SceneName(i), engine::LoadSceneMode::Single);
}

}  // namespace game
