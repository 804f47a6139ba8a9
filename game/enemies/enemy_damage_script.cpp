/*
 * Relays a weapon's hit from one body-part collider to the soldier above it: Awake tags the object
 * and keeps the owner, and Damage, listed in the method table under its message name, forwards the
 * collider.
 */
#include "game/enemies/enemy_damage_script.h"

#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "game/core/script_localization.h"
#include "game/enemies/enemy_ai.h"

namespace game {

void EnemyDamageScript::Awake() {
  gameObject().SetTag(ScriptLocalization::HitBoxTag);
  EnemyAi = gameObject().GetComponentInParent<EnemyAI>();
}

void EnemyDamageScript::Damage(engine::Collider* hit) {
  EnemyAI* soldier = EnemyAi.Get();
  // A refused soldier never set up its health; its refusal has been logged once.
  if (soldier == nullptr || soldier->IsRefused()) return;
  soldier->OnRayCastDamageReceived(hit);
}

const engine::MethodTable* EnemyDamageScript::GetMethods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<EnemyDamageScript>({
      {ScriptLocalization::Damage, &EnemyDamageScript::Damage},
  });
  return &table;
}

// Of the fields declared here only bodypart is visited; Awake looks EnemyAi up itself.
void EnemyDamageScript::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "bodypart", bodypart);
}

}  // namespace game
