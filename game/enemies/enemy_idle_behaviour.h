#pragma once
// The soldier's state Idle: standing where it is.
namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class EnemyAI;

class EnemyIdleBehaviour {
public:
  // Back-references to the soldier and its parts, set at its creation; they live as long as it.
  void Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim);

  // Halts the agent on the ground and eases the locomotion blend down to standing.
  void Idle();

  EnemyAI* _stateManager = nullptr;
  engine::Animator* _animator = nullptr;
  engine::NavMeshAgent* _navAgent = nullptr;
};

}  // namespace game
