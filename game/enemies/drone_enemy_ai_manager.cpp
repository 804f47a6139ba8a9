/*
 * Gathers the scene's tagged enemies and friendlies into two lists, a fixed delay after Awake, and
 * lets single units be taken out again. Units that appear after the search are not added by it.
 */
#include "game/enemies/drone_enemy_ai_manager.h"

#include <algorithm>

#include "engine/core/method_table.h"
#include "engine/core/world.h"
#include "game/core/script_localization.h"

namespace game {
namespace {

// [s] after the manager's creation, when the scene's soldiers and vehicles are all placed.
constexpr float kFindDelay = 5.0f;

// Adds to what the list already holds, without looking for duplicates, so a second search would
// enter the same units again.
void Append(std::vector<engine::Ref<engine::GameObject>>& list, std::string_view tag) {
  std::vector<engine::GameObject*> found;
  engine::World::Current().FindGameObjectsWithTag(tag, found);
  for (engine::GameObject* object : found) list.emplace_back(object);
}

}  // namespace

void DroneEnemyAIManager::Awake() {
  _instance.Claim(this);  // a later manager stays, without being the instance
  // The name has to match the entry in GetMethods.
  Invoke("FindEnemies", kFindDelay);
}

void DroneEnemyAIManager::FindEnemies() {
  Append(listOfEnemyAiAgents, ScriptLocalization::EnemyTag);
  Append(listOfFriendlyAiAgents, ScriptLocalization::FriendlyAITag);
}

void DroneEnemyAIManager::Remove(const engine::GameObject& unit, bool friendly) {
  auto& list = friendly ? listOfFriendlyAiAgents : listOfEnemyAiAgents;
  // Compares object identity and takes out the first match; a unit that is not listed, for
  // instance before the search has run, changes nothing.
  const auto entry = std::find_if(list.begin(), list.end(), [&unit](const auto& e) { return e.Get() == &unit; });
  if (entry != list.end()) list.erase(entry);
}

const engine::MethodTable* DroneEnemyAIManager::GetMethods() const {
  static const engine::MethodTable table =
      engine::MethodTable::Of<DroneEnemyAIManager>({{"FindEnemies", &DroneEnemyAIManager::FindEnemies}});
  return &table;
}

}  // namespace game
