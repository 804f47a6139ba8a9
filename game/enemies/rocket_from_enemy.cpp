/*
 * Flies a rocket along a quadratic curve in fixed steps and turns its first contact with the
 * player into damage. Start fixes the launch point and looks up the rig and the player;
 * FixedUpdate then advances moveTimeY and places the rocket from these. Trigger and collision
 * contacts both end in Touch, which deals the damage and destroys the rocket. The flight stops by
 * asking for the game status, while the particles follow the pause and start events.
 */
#include "game/enemies/rocket_from_enemy.h"

#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/core/game_controller.h"
#include "game/core/particles_in.h"
#include "game/core/script_localization.h"
#include "game/player/drone_camera_effects.h"

namespace game {

void RocketFromEnemy::OnEnable() {
  GameController::gamePaused.Subscribe(this, &RocketFromEnemy::gamePaused);
  GameController::gameStarted.Subscribe(this, &RocketFromEnemy::gameResumed);
}

void RocketFromEnemy::OnDisable() {
  // Each pair of object and handler must match the one given in OnEnable, or the subscription
  // would outlast the enabled state.
  GameController::gamePaused.Unsubscribe(this, &RocketFromEnemy::gamePaused);
  GameController::gameStarted.Unsubscribe(this, &RocketFromEnemy::gameResumed);
}

void RocketFromEnemy::Start() {
  // This is the fixed end of the curve. It has to be read before the first step moves the rocket.
  startPosition = transform().Position();
  const engine::World& world = gameObject().world();
  rootObj = world.FindWithTag(ScriptLocalization::RootTag);
  playerObjPos = world.FindWithTag(ScriptLocalization::PlayerTag);
  // When both objects are missing, the message names only the root tag.
  if (!rootObj || !playerObjPos) {
    Refuse(std::string("finds no object tagged \"") +
           std::string(!rootObj ? ScriptLocalization::RootTag : ScriptLocalization::PlayerTag) + "\" to fly by");
  }
}

void RocketFromEnemy::FixedUpdate() {
  // Returning before moveTimeY grows makes the flight go on from the same place on the curve after
  // a pause.
  if (GameController::gameStatus() == GameStatus::PAUSED) return;
  const engine::GameObject* root = rootObj.Get();
  const engine::GameObject* player = playerObjPos.Get();
  // Checked on each step, as either object may be destroyed after Start has found it.
  if (root == nullptr || player == nullptr) return;
  // speed counts curve parameter, not metres: at 0.1 per second the rocket is at 0.5 after 5 s,
  // whatever the distance.
  moveTimeY += engine::Time::fixedDeltaTime() * speed;
  // Read anew each step, so the curve bends after a moving player while its start stays put.
  endPos = player->transform().Position();
  const engine::Vec3 rig = root->transform().Position();
  const engine::Vec3 control{rig.x, rig.y, rig.z - kControlPointBehind};
  transform().SetPosition(CalculateQuadraticBezierPoint(moveTimeY, startPosition, control, endPos));
}

void RocketFromEnemy::OnTriggerEnter(engine::Collider& other) { Touch(other.gameObject()); }

void RocketFromEnemy::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject != nullptr) Touch(*collision.gameObject);
}

// The tag tested is that of the touched object itself, not of its parents. Other contacts leave
// the rocket flying.
void RocketFromEnemy::Touch(engine::GameObject& other) {
  // One hit, even when the player's colliders report several contacts at once.
  if (gameObject().IsDestroying() || other.tag() != ScriptLocalization::PlayerTag) return;
  other.SendMessageUpwards(ScriptLocalization::Damage, engine::MessageArg(damage));
  DroneCameraEffects::ShakeFromMainCamera(kShakeMult, engine::kUp);
  gameObject().world().Destroy(gameObject());
}

engine::Vec3 RocketFromEnemy::CalculateQuadraticBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1,
                                                            engine::Vec3 p2) {
  const float u = 1.0f - t;
  // The weights add up to 1 for any t. At 0.5 they are 0.25, 0.5 and 0.25; at 1.2 they are 0.04,
  // -0.48 and 1.44, which carries the point on past p2 instead of stopping there.
  return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

engine::Vec3 RocketFromEnemy::CalculateLinearBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1) {
  return p0 + (p1 - p0) * t;
}

void RocketFromEnemy::gamePaused() { PauseParticlesIn(gameObject()); }

void RocketFromEnemy::gameResumed() { PlayParticlesIn(gameObject()); }

void RocketFromEnemy::VisitFields(engine::FieldVisitor& v) {
  // The base class's fields come first, then the rocket's own; startPosition and moveTimeY among
  // them hold the progress of the flight.
  Behaviour::VisitFields(v);
  engine::Visit(v, "speed", speed);
  engine::Visit(v, "damage", damage);
  engine::Visit(v, "xAndZLerp", xAndZLerp);
  engine::Visit(v, "heightLerp", heightLerp);
  engine::Visit(v, "startPosition", startPosition);
  engine::Visit(v, "rootObj", rootObj);
  engine::Visit(v, "rootObjPos", rootObjPos);
  engine::Visit(v, "playerObjPos", playerObjPos);
  engine::Visit(v, "endPos", endPos);
  engine::Visit(v, "moveTimeXZ", moveTimeXZ);
  engine::Visit(v, "moveTimeY", moveTimeY);
}

}  // namespace game
