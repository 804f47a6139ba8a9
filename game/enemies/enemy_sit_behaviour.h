#pragma once
// The soldier's state Sit: the sit-down pose, its body lifted half a metre on the agent.
namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class EnemyAI;

class EnemySitBehaviour {
public:
  // Back-references to the soldier and its parts, set at its creation; they live as long as it.
  void Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim);

  void Sit();

  EnemyAI* _stateManager = nullptr;
  engine::Animator* _animator = nullptr;
  engine::NavMeshAgent* _navAgent = nullptr;
};

}  // namespace game
