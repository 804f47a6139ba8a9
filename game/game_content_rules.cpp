#include "game/game_content_rules.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/core/level_manager.h"
#include "game/core/modes.h"
#include "game/enemies/enemy_ai.h"

namespace game {
namespace {

// EnemyAI refuses to start without either part: a soldier that stands there doing nothing.
void CheckSoldier(engine::AuthoredComponent& site) {
  const auto& soldier = static_cast<const EnemyAI&>(site.component());
  const engine::GameObject& self = soldier.gameObject();
  const std::string who = "EnemyAI on '" + self.name + "'";
  if (self.GetComponent<engine::NavMeshAgent>() == nullptr) {
    site.Error("", who + " has no NavMeshAgent on its object; the soldier would be switched off at its start");
  }
  if (!soldier.Animator && self.GetComponent<engine::Animator>() == nullptr) {
    site.Error("", who +
                       " has no Animator (neither its Animator field nor one on its object); the soldier would be "
                       "switched off at its start");
  }
}

void CheckLevelTable(engine::AuthoredComponent& site) {
  const auto& manager = static_cast<const LevelManager&>(site.component());
  for (size_t mode = 0; mode < manager.modesLevels.size(); ++mode) {
    const auto& levels = manager.modesLevels[mode].levels;
    for (size_t level = 0; level < levels.size(); ++level) {
      const std::string entry = "/modesLevels/" + std::to_string(mode) + "/levels/" + std::to_string(level);
      const Scenes scene = levels[level].levelScene;
      if (!site.Gives(entry + "/levelScene")) {
        site.Warning(entry, "leaves out levelScene, which then is Splash: the level would add no control-type scene");
      } else if (!IsControlTypeScene(scene)) {
        site.Error(entry + "/levelScene",
                   "levelScene " + std::string(SceneName(scene)) +
                       " is not a control-type scene (TankController, ArtilleryController, DroneController or "
                       "TruckController)");
      }
    }
  }
}

const engine::ContentRule kRules[] = {
    {"EnemyAI", &CheckSoldier},
    {"LevelManager", &CheckLevelTable},
};

}  // namespace

std::span<const engine::ContentRule> GameContentRules() { return kRules; }

}  // namespace game
