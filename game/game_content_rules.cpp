#include "game/game_content_rules.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_agent_type.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/core/enemy_manager.h"
#include "game/core/level_controller.h"
#include "game/core/level_data.h"
#include "game/core/level_manager.h"
#include "game/core/modes.h"
#include "game/enemies/drone_enemy_damage.h"
#include "game/enemies/enemy_ai.h"
#include "game/player/rocket.h"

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
  if (soldier.WeaponType == WeaponType::RocketLauncher && !soldier.shootBehavior.MissileFromEnemy) {
    site.Warning("/shootBehavior/MissileFromEnemy",
                 who + " carries a rocket launcher but no MissileFromEnemy: it would shoot without launching anything");
  }
}

// An agent of a type the game never registered stays off the mesh: the unit would never move.
void CheckAgentType(engine::AuthoredComponent& site) {
  const auto& agent = static_cast<const engine::NavMeshAgent&>(site.component());
  if (agent.agentType.empty() || engine::NavAgentTypes::Global().Find(agent.agentType) != nullptr) return;
  site.Error("/agentType", "agent type '" + agent.agentType + "' is not one of the game's (" +
                               engine::NavAgentTypes::Global().Names() + "); the agent would stay off the mesh");
}

// Without its vehicle the receiver refuses to work: missiles would never destroy the vehicle.
void CheckVehicleDamage(engine::AuthoredComponent& site) {
  const auto& damage = static_cast<const DroneEnemyDamage&>(site.component());
  if (damage.navMeshVehicleMovement) return;
  site.Error("", "DroneEnemyDamage on '" + damage.gameObject().name +
                     "' names no navMeshVehicleMovement; its vehicle would have no health to lose");
}

// A missile's lock search takes the first thing its box meets: with its own layer in the mask,
// a missile already in flight under the view hides the enemy behind it.
void CheckMissile(engine::AuthoredComponent& site) {
  const auto& missile = static_cast<const rocket&>(site.component());
  const int layer = missile.gameObject().layer;
  if ((static_cast<uint32_t>(missile.mask) & (1u << layer)) == 0) return;
  site.Error("/mask", "rocket on '" + missile.gameObject().name + "' searches for its lock on its own layer " +
                          std::to_string(layer) + "; a missile in flight would hide the enemy it should lock onto");
}

// The scenes a level entry adds: its control-type scene and, when it names one, its layout.
std::vector<std::string_view> LevelScenes(const Levels& level) {
  std::vector<std::string_view> scenes{SceneName(level.levelScene)};
  if (!level.layoutScene.empty()) scenes.emplace_back(level.layoutScene);
  return scenes;
}

template <class T>
std::vector<const T*> FindInScenes(const engine::AuthoredComponent& site, const std::vector<std::string_view>& scenes) {
  std::vector<const T*> found;
  for (std::string_view scene : scenes) {
    for (engine::GameObject* root : site.SceneRoots(scene)) {
      std::vector<T*> below;
      root->GetComponentsInChildren(below, /*includeInactive=*/true);
      found.insert(found.end(), below.begin(), below.end());
    }
  }
  return found;
}

// The counted units a level controller's waves create: counted records that have a placement and
// whose template (from the level's EnemyManager) is a unit. A counted record that creates nothing,
// or a counted vehicle that nothing can destroy, would hold its wave forever: each is an error.
int CountedUnits(engine::AuthoredComponent& site, const std::string& entry, const LevelController& level,
                 const EnemyManager* manager) {
  const LevelData* data = level._LevelData.Get();
  if (data == nullptr) return 0;
  int counted = 0;
  for (size_t c = 0; c < data->chunk.size() && c < level.ChunkEnemyPositions.size(); ++c) {
    const auto& records = data->chunk[c].enemies;
    const size_t placed = level.ChunkEnemyPositions[c].EnemyInfos.size();
    for (size_t i = 0; i < records.size() && i < placed; ++i) {
      const Enemies* record = records[i].Get();
      if (record == nullptr || !record->Countable) continue;
      const std::string where = "'" + level.gameObject().name + "' chunk " + std::to_string(c) + ", enemy " +
                                std::to_string(i) + " (" + record->id + ")";
      if (record->isFriendlyAI) {
        site.Error(entry, where + " is a counted friendly: its wave would wait for the player's own side to die");
      }
      const UnitTemplate unit = manager != nullptr ? manager->TemplateFor(*record) : UnitTemplate{};
      const engine::GameObject* source = unit.field != nullptr ? unit.field->Get() : nullptr;
      if (source == nullptr || !EnemyManager::IsUnit(*source)) {
        site.Error(entry, where + " is counted but creates no unit (" +
                              (manager == nullptr      ? std::string("the level has no EnemyManager")
                               : unit.field == nullptr ? std::string("no kind of unit for its type")
                               : source == nullptr     ? "EnemyManager has no " + std::string(unit.name) + " template"
                                                       : "'" + source->name + "' is no soldier or vehicle") +
                              "); its wave would never be cleared");
        continue;
      }
      if (source->GetComponent<EnemyAI>() == nullptr && source->GetComponentInChildren<DroneEnemyDamage>() == nullptr) {
        site.Error(entry, where + " is a counted vehicle, but '" + source->name +
                              "' has no DroneEnemyDamage: nothing can destroy it, so its wave would never be cleared");
      }
      ++counted;
    }
  }
  return counted;
}

// A wave level is won by kills: the kill that equals the entry's enemiesPrefabs count wins it, so
// that count must be the number of counted units its waves create. Other deaths (friendlies,
// uncounted units, a troop transport's soldiers) also count, so they can only bring the win sooner.
void CheckKillTarget(engine::AuthoredComponent& site, const std::string& entry, const Levels& level) {
  const std::vector<std::string_view> scenes = LevelScenes(level);
  if (!level.layoutScene.empty() && site.SceneRoots(level.layoutScene).empty()) {
    site.Error(entry + "/layoutScene", "layoutScene '" + level.layoutScene + "' is no scene that loads");
  }
  const std::vector<const EnemyManager*> managers = FindInScenes<EnemyManager>(site, scenes);
  const EnemyManager* manager = managers.empty() ? nullptr : managers.front();
  for (std::string_view scene : scenes) {
    for (const LevelController* controller : FindInScenes<LevelController>(site, {scene})) {
      if (!controller->_LevelData) continue;  // no waves
      const int target = static_cast<int>(level.enemiesPrefabs.size());
      const int counted = CountedUnits(site, entry, *controller, manager);
      if (target == counted) continue;
      site.Error(entry + "/enemiesPrefabs",
                 "lists " + std::to_string(target) + " enemiesPrefabs, but the waves of " + std::string(scene) + " ('" +
                     controller->gameObject().name + "') hold " + std::to_string(counted) + " counted units; " +
                     (target > counted || target == 0
                          ? std::string("the kills never reach the target, so the level cannot be won")
                          : "the level is won at kill " + std::to_string(target) + ", before its waves are cleared"));
    }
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
      } else {
        CheckKillTarget(site, entry, levels[level]);
      }
    }
  }
}

const engine::ContentRule kRules[] = {
    {"EnemyAI", &CheckSoldier},         {"NavMeshAgent", &CheckAgentType}, {"DroneEnemyDamage", &CheckVehicleDamage},
    {"LevelManager", &CheckLevelTable}, {"rocket", &CheckMissile},
};

}  // namespace

std::span<const engine::ContentRule> GameContentRules() { return kRules; }

}  // namespace game
