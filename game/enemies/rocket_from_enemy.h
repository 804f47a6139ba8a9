#pragma once
// The enemy rocket: flies a quadratic curve from where it was launched, bowing out through a
// point 70 m behind the player's camera rig, to the player's current position, which it reaches
// when the curve parameter is 1 (10 s with the default speed); past 1 it keeps to the extended
// curve. On touching the player it deals its damage, shakes the camera and is gone. It stands
// still while the game is paused, its particles frozen until the game-started event.
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"

namespace engine {
class Collider;
struct Collision;
class GameObject;
}  // namespace engine

namespace game {

class RocketFromEnemy : public engine::Behaviour {
public:
  static constexpr float kControlPointBehind = 70.0f;  // [m] behind the rig along world z
  static constexpr float kShakeMult = 20.0f;

  void OnEnable() override;
  void OnDisable() override;
  // Takes the rig (tagged "Root") and the player (tagged "Player"); refuses to fly without them.
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static engine::Vec3 CalculateQuadraticBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2);
  static engine::Vec3 CalculateLinearBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1);
  // Handlers of the game-paused and game-started events: freeze and restart the particles.
  void gamePaused();
  void gameResumed();

  void VisitFields(engine::FieldVisitor& v) override;

  float speed = 0.1f;  // growth of the curve parameter per second
  float damage = 35.0f;
  engine::Vec3 xAndZLerp{0.0f};  // not read
  engine::Vec3 heightLerp{0.0f};
  engine::Vec3 startPosition{0.0f};
  engine::Ref<engine::GameObject> rootObj;  // the rig that carries the player's camera
  engine::Vec3 rootObjPos{0.0f};            // not read
  engine::Ref<engine::GameObject> playerObjPos;
  engine::Vec3 endPos{0.0f};
  float moveTimeXZ = 0.0f;  // not read
  float moveTimeY = 0.0f;   // the curve parameter

private:
  void Touch(engine::GameObject& other);
};

}  // namespace game
