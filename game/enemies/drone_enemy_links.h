#pragma once
// What each behaviour of a drone-level soldier keeps of it: back-references to the soldier, its
// animator and its agent, set at its creation; they live as long as it.
namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class DroneEnemyAI;

struct DroneEnemyLinks {
  void Initialize(DroneEnemyAI* mgr, engine::Animator* anim, engine::NavMeshAgent* nav) {
    _stateManager = mgr;
    _animator = anim;
    _NavAgent = nav;
  }

  DroneEnemyAI* _stateManager = nullptr;
  engine::Animator* _animator = nullptr;
  engine::NavMeshAgent* _NavAgent = nullptr;
};

}  // namespace game
