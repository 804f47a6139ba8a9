#pragma once
// What a player's missile blast sends to each collider it covers, in the order the missile sends
// it: "Damage" with that collider, "DamageFromRocket" with the missile's box collider, then
// "DamageFromTank" and "MainBody_Damaged" with the missile's damage. Shared by the damage tests
// and the blast benchmark.
#include <span>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/core/script_localization.h"

namespace testing_support {

inline void SendBlast(std::span<engine::Collider* const> covered, engine::Collider* missileBox, float damage) {
  using game::ScriptLocalization;
  for (engine::Collider* struck : covered) {
    engine::GameObject& target = struck->gameObject();
    target.SendMessage(ScriptLocalization::Damage, struck);
    target.SendMessage(ScriptLocalization::DamageFromRocket, missileBox);
    target.SendMessage(ScriptLocalization::DamageFromTank, damage);
    target.SendMessage(ScriptLocalization::MainBody_Damaged, damage);
  }
}

}  // namespace testing_support
