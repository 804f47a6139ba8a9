/*
 * Shows the pause canvas on the pause event and hides it on the resume event, listening only while
 * the component is enabled.
 */
#include "game/core/pause_controller.h"

#include "game/core/game_controller.h"

namespace game {

void PauseController::OnEnable() {
  GameController::gamePaused.Subscribe(this, &PauseController::pauseClicked);
  GameController::gameResumed.Subscribe(this, &PauseController::resumeClicked);
}

void PauseController::OnDisable() {
  // Must mirror the pairs in OnEnable, or a disabled screen would go on reacting to events.
  GameController::gamePaused.Unsubscribe(this, &PauseController::pauseClicked);
  GameController::gameResumed.Unsubscribe(this, &PauseController::resumeClicked);
}

void PauseController::display() {
  if (auto* c = containerGO.Get()) c->enabled(true);
}

// Without a canvas assigned, showing and hiding do nothing.
void PauseController::hide() {
  if (auto* c = containerGO.Get()) c->enabled(false);
}

void PauseController::VisitFields(engine::FieldVisitor& v) { engine::Visit(v, "containerGO", containerGO); }

}  // namespace game
