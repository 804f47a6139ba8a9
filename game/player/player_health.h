#pragma once
// The player's health in drone and gunship levels (on the object tagged "Player" or a parent).
// Enemy rockets send it "Damage"; the heads-up display shows the value. The hit that first takes
// health to 0 or below fails the level, once.
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"

namespace engine {
class Slider;
}

namespace game {

class GameController;
class InGameController;

class PlayerHealth : public engine::Behaviour {
public:
  // Fetches the instances and shows the starting health.
  void Start() override;

  // The "Damage" message. Dropped while the game is paused, won, over or in a cutscene.
  void Damage(float damage);

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  float health = 100.0f;     // may fall below 0
  float Maxhealth = 100.0f;  // not used
  engine::Ref<engine::Slider> healthSlider;
  engine::Ref<InGameController> inGameController;
  engine::Ref<GameController> gameController;
};

}  // namespace game
