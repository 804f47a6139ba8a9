#pragma once
// A hit box: one body-part collider of a soldier, tagged "HitBox" so weapons take it as
// damageable, and linked to the soldier that owns it. Weapons send it "Damage" with the collider
// they struck; it passes the hit on to its soldier.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"

namespace engine {
class Collider;
}

namespace game {

class EnemyAI;

class EnemyDamageScript : public engine::Behaviour {
public:
  enum class Bodypart : int32_t { Head = 0, Body = 1, RightArm = 2, LeftArm = 3, RightLeg = 4, LeftLeg = 5 };

  // Tags the object "HitBox" and finds the owning soldier in its parents.
  void Awake() override;
  // The "Damage" message: `hit` is the struck collider, passed to the soldier's
  // OnRayCastDamageReceived. Without a soldier, or with one that refused to work, nothing happens.
  void Damage(engine::Collider* hit);

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  Bodypart bodypart = Bodypart::Body;
  engine::Ref<EnemyAI> EnemyAi;  // the soldier; empty when none is above the hit box
};

}  // namespace game

template <>
struct engine::EnumNames<game::EnemyDamageScript::Bodypart> {
  static constexpr std::string_view names[] = {"Head", "Body", "RightArm", "LeftArm", "RightLeg", "LeftLeg"};
  static constexpr int values[] = {0, 1, 2, 3, 4, 5};
};
