#include "game/core/scene_mngmt_controller.h"

#include "engine/core/world.h"

namespace game {

void SceneMngmtController::Awake() {
  // The first one survives every scene change; the copy a reloaded scene brings would pile up.
  if (SceneMngmtController* existing = _instance.Peek(); existing != nullptr && existing != this) {
    gameObject().world().Destroy(gameObject());
    return;
  }
  _instance.Set(this);
  gameObject().world().DontDestroyOnLoad(gameObject());
}

void SceneMngmtController::LoadScene(Scenes i) {
  gameObject().world().LoadScene(SceneName(i), engine::LoadSceneMode::Single);
}

}  // namespace game
