/*
 * Runs the loading screen as a coroutine: display shows the canvas and starts SceneChange, which
 * fills the icon frame by frame, waits briefly and hands the scene to the SceneMngmtController.
 * The canvas is not hidden at the end of that path; hide is a separate call.
 */
#include "game/core/loading_controller.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/field_visitor.h"
#include "engine/core/time.h"
#include "game/core/scene_mngmt_controller.h"

namespace game {

void LoadingController::Start() { _sceneMngmtController = SceneMngmtController::instance(); }

SceneMngmtController* LoadingController::SceneManager() {
  // Looks again when the reference is empty, so a manager that appears after Start, or replaces a
  // destroyed one, is still found.
  if (!_sceneMngmtController) _sceneMngmtController = SceneMngmtController::instance();
  return _sceneMngmtController.Get();
}

void LoadingController::display(Scenes s) {
  if (auto* c = containerGO.Get()) c->enabled(true);
  StartCoroutine(SceneChange(s));
}

void LoadingController::hide() {
  if (auto* c = containerGO.Get()) c->enabled(false);
}

engine::Routine LoadingController::SceneChange(Scenes s) {
  if (auto* icon = spinIcon.Get()) icon->fillAmount = 0.0f;
  float elapsed = 0.0f;
  // A TimeToLoad of 0 or less skips the loop, which also keeps the division below away from zero.
  // With 2 seconds, an elapsed time of 0.5 fills a quarter.
  while (elapsed < TimeToLoad) {
    if (auto* icon = spinIcon.Get()) icon->fillAmount = std::clamp(elapsed / TimeToLoad, 0.0f, 1.0f);
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  co_await engine::Wait(0.5);
  if (SceneMngmtController* manager = SceneManager()) {
    manager->LoadScene(s);
  } else {
    engine::Log::Error("LoadingController: no SceneMngmtController to load " + std::string(SceneName(s)));
  }
}

void LoadingController::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "containerGO", containerGO);
  engine::Visit(v, "TimeToLoad", TimeToLoad);
  engine::Visit(v, "fakeLoadTime", fakeLoadTime);
  engine::Visit(v, "spinIcon", spinIcon);
}

}  // namespace game
