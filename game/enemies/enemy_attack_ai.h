#pragma once
// A stationary rocket launcher: launches an enemy rocket from where it stands every timeToAttack
// seconds of play (the count stands still while the game is paused).
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"

namespace game {

class EnemyAttackAI : public engine::Behaviour {
public:
  void Update() override;

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Ref<engine::GameObject> MissileFromEnemy;  // template: the rocket
  float timeToAttack = 5.0f;                         // [s]
  float time = 0.0f;                                 // [s] toward the next rocket
};

}  // namespace game
