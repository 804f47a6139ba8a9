#include "game/enemies/follow_player_ai.h"

#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/drone_enemy_ai_manager.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/soldier_motion.h"

namespace game {
namespace {

// [m] the follower keeps this near the player, and looks out for opponents only there.
constexpr float kFollowDistance = 8.0f;

}  // namespace

void FollowPlayerAI::Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim,
                                DroneEnemyAIManager* registry) {
  SoldierLinks::Initialize(mgr, nav, anim);
  droneEnemyAiManagerInstance = registry;
}

void FollowPlayerAI::FollowPlayer() {
  EnemyAI& soldier = *_stateManager;
  const engine::GameObject* player = soldier.player.Get();
  if (player == nullptr) return;
  engine::NavMeshAgent& agent = *_navAgent;
  const engine::Vec3 playerPosition = player->transform().Position();
  const float distance = engine::Distance(soldier.transform().Position(), playerPosition);
  if (distance <= kFollowDistance) {
    soldier.idleBehaviour.Idle();
    GetNearest();
    return;
  }
  // Busy with a target: it goes back to following once that is killed.
  if (soldier.target) return;
  char line[48];  // formatted in place: a follower logs this on every step
  std::snprintf(line, sizeof line, "Distance %g", static_cast<double>(distance));
  engine::Log::Info(line);
  agent.baseOffset = 0.0f;
  agent.speed = soldier.runBehavior.runSpeed;
  _animator->applyRootMotion = true;
  agent.SetDestination(playerPosition);
  blendSpeed = MoveOn(soldier, *_animator, agent, soldier.runBehavior.runSpeed);
}

void FollowPlayerAI::GetNearest() {
  engine::Log::Info("Finding");
  if (_stateManager->EngageNearest()) {
    engine::Log::Info("Find");
  } else {
    _stateManager->idleBehaviour.Idle();
  }
}

}  // namespace game
