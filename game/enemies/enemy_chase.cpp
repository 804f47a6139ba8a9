#include "game/enemies/enemy_chase.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/drone_enemy_ai_manager.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/soldier_motion.h"

namespace game {

void EnemyChase::Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim,
                            DroneEnemyAIManager* registry) {
  SoldierLinks::Initialize(mgr, nav, anim);
  droneEnemyAiManagerInstance = registry;
}

void EnemyChase::FindTarget() {
  EnemyAI& soldier = *_stateManager;
  DroneEnemyAIManager* registry = droneEnemyAiManagerInstance.Get();
  if (soldier.target || registry == nullptr) {
    GetNearest();
    return;
  }
  std::vector<engine::Ref<engine::GameObject>>& opponents =
      soldier.IsFriendlyAI ? registry->listOfEnemyAiAgents : registry->listOfFriendlyAiAgents;
  if (opponents.empty()) {
    GetNearest();
    return;
  }
  // The first live entry in list order. A dead entry is removed and the walk goes on at the
  // next index, so the entry that moved into its place waits for the next step.
  for (size_t i = 0; i < opponents.size(); ++i) {
    if (engine::GameObject* opponent = opponents[i].Get()) {
      soldier.target = opponent;
      return;
    }
    opponents.erase(opponents.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void EnemyChase::GetNearest() {
  EnemyAI& soldier = *_stateManager;
  if (soldier.EngageNearest()) return;
  if (soldier.target) {
    GoToTarget();
  } else {
    soldier.idleBehaviour.Idle();
  }
}

void EnemyChase::GoToTarget() {
  EnemyAI& soldier = *_stateManager;
  engine::NavMeshAgent& agent = *_navAgent;
  agent.baseOffset = 0.0f;
  agent.speed = soldier.runBehavior.runSpeed;
  _animator->applyRootMotion = true;
  agent.SetDestination(soldier.target->transform().Position());
  if (agent.hasPath()) {
    blendSpeed = MoveOn(soldier, *_animator, agent, 1.0f);
  } else {
    soldier.idleBehaviour.Idle();
  }
}

}  // namespace game
