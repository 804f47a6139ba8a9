#pragma once
// A flare: chases the enemy rocket the player tapped at 200 m/s and destroys it on contact,
// leaving DestroyEffect; a flare whose rocket is gone removes itself. A pause freezes its body
// and particles until the game-started event (the resume event does not thaw them).
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace game {

class FlareDefense : public engine::Behaviour {
public:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // Handlers of the game-paused and game-started events.
  void OnGamePaused();
  void OnGameStarted();

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Ref<engine::GameObject> target;         // the rocket; set on the template before each launch
  float speed = 200.0f;                           // [m/s]
  engine::Ref<engine::GameObject> DestroyEffect;  // template
  engine::Vec3 startPosition{0.0f};
  float moveTime = 0.0f;  // not used
  float lerp = 0.0f;      // not used

private:
  void Touch(engine::GameObject& other);
  // Freezes (or thaws) the first particle system and rigid body of the flare and its children.
  void Freeze(bool frozen);
};

}  // namespace game
