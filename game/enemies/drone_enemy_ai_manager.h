#pragma once
// The scene's registry of soldiers and vehicles by side: friendly soldiers hunt in the enemy
// list, enemy chasers in the friendly one. One per scene.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

namespace game {

class DroneEnemyAIManager : public engine::Behaviour {
public:
  // The first manager created; a later one leaves it. Empty once that one is gone.
  static DroneEnemyAIManager* Instance() { return _instance.Get(); }

  // Claims the instance and schedules FindEnemies 5 s later.
  void Awake() override;
  // Appends every object tagged "Enemy" and every one tagged "FriendlyAI" to its list (entries
  // already there are not checked for).
  void FindEnemies();
  // Takes `unit` off the friendly list (`friendly`) or the enemy list, if it is there.
  void Remove(const engine::GameObject& unit, bool friendly);

  const engine::MethodTable* GetMethods() const override;

  // Entries may be destroyed objects: readers drop those they meet.
  std::vector<engine::Ref<engine::GameObject>> listOfEnemyAiAgents;
  std::vector<engine::Ref<engine::GameObject>> listOfFriendlyAiAgents;

private:
  static inline engine::FirstOneWins<DroneEnemyAIManager> _instance;
};

}  // namespace game
