/*
 * Steers a flare at its target and removes both when they touch. Update re-aims every frame, while
 * trigger and collision callbacks both lead to Touch, which decides whether the contact counts.
 * Pause and start events go through Freeze, which stops or restarts particles and body.
 */
#include "game/player/flare_defense.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/core/game_controller.h"
#include "game/core/script_localization.h"

namespace game {

void FlareDefense::OnEnable() {
  // Each subscription here has its counterpart in OnDisable, so a disabled flare gets no events;
  // keep the two lists in step.
  GameController::gamePaused.Subscribe(this, &FlareDefense::OnGamePaused);
  GameController::gameStarted.Subscribe(this, &FlareDefense::OnGameStarted);
}

void FlareDefense::OnDisable() {
  GameController::gamePaused.Unsubscribe(this, &FlareDefense::OnGamePaused);
  GameController::gameStarted.Unsubscribe(this, &FlareDefense::OnGameStarted);
}

void FlareDefense::Start() { startPosition = transform().Position(); }

void FlareDefense::Update() {
  // Comes before the target check, so a flare that loses its rocket during a pause is removed only
  // afterwards.
  if (GameController::gameStatus() == GameStatus::PAUSED) return;
  const engine::GameObject* rocket = target.Get();
  if (rocket == nullptr) {
    gameObject().world().Destroy(gameObject());
    return;
  }
  // Aiming must precede the velocity, which is taken from the forward direction. Repeating both
  // each frame makes the flare follow a rocket that turns.
  transform().LookAt(rocket->transform().Position());
  if (auto* body = gameObject().GetComponentInChildren<engine::Rigidbody>())
    body->velocity(transform().Forward() * speed);
}

void FlareDefense::OnTriggerEnter(engine::Collider& other) { Touch(other.gameObject()); }

void FlareDefense::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject != nullptr) Touch(*collision.gameObject);
}

void FlareDefense::Touch(engine::GameObject& other) {
  // Destroyed objects can still report contacts until they are gone; without this check a second
  // contact would spawn the effect twice.
  if (gameObject().IsDestroying() || other.IsDestroying()) return;
  // Matches tags that contain the rocket tag, not just those equal to it.
  if (other.tag().find(ScriptLocalization::EnemyRocketTag) == std::string::npos) return;
  engine::World& world = gameObject().world();
  if (const engine::GameObject* effect = DestroyEffect.Get()) {
    world.Instantiate(*effect, transform().Position(), engine::kIdentity);
  }
  engine::Log::Info("flare_hit " + other.name);
  world.Destroy(other);
  world.Destroy(gameObject());
}

void FlareDefense::OnGamePaused() { Freeze(true); }

void FlareDefense::OnGameStarted() { Freeze(false); }

void FlareDefense::Freeze(bool frozen) {
  engine::GameObject& self = gameObject();
  if (self.IsDestroying()) return;
  if (auto* particles = self.GetComponentInChildren<engine::ParticleSystem>()) {
    if (frozen) {
      particles->Pause();
    } else {
      particles->Play();
    }
  }
  // A kinematic body ignores forces and velocity-driven motion, which holds the flare in place.
  if (auto* body = self.GetComponentInChildren<engine::Rigidbody>()) body->isKinematic = frozen;
}

void FlareDefense::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "target", target);
  engine::Visit(v, "speed", speed);
  engine::Visit(v, "DestroyEffect", DestroyEffect);
  engine::Visit(v, "startPosition", startPosition);
  engine::Visit(v, "moveTime", moveTime);
  engine::Visit(v, "lerp", lerp);
}

}  // namespace game
