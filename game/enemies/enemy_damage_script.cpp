#include "game/enemies/enemy_damage_script.h"

#include "engine/core/game_object.h"
#include "game/core/script_localization.h"
#include "game/enemies/enemy_ai.h"

namespace game {

void EnemyDamageScript::Awake() {
  gameObject().tag = ScriptLocalization::HitBoxTag;
  EnemyAi = gameObject().GetComponentInParent<EnemyAI>();
}

void EnemyDamageScript::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "bodypart", bodypart);
}

}  // namespace game
