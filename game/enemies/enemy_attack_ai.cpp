/*
 * Adds up play time each frame and, once it passes the limit, spawns a copy of the rocket template
 * at the launcher's position, keeping the template's own rotation.
 */
#include "game/enemies/enemy_attack_ai.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/game_controller.h"

namespace game {

void EnemyAttackAI::Update() {
  if (GameController::gameStatus() == GameStatus::PAUSED) return;
  time += engine::Time::deltaTime();
  if (time <= timeToAttack) return;
  // Restarts from zero, dropping any overshoot, even when there is no template to launch.
  time = 0.0f;
  if (const engine::GameObject* rocket = MissileFromEnemy.Get()) {
    gameObject().world().Instantiate(*rocket, transform().Position(), rocket->transform().Rotation());
  }
}

void EnemyAttackAI::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "MissileFromEnemy", MissileFromEnemy);
  engine::Visit(v, "timeToAttack", timeToAttack);
  engine::Visit(v, "time", time);
}

}  // namespace game
