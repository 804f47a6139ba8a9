#pragma once
// What each behaviour of a soldier keeps of it: back-references to the soldier and its parts,
// set at its creation (Initialize); they live as long as it. A behaviour with more to set up
// hides Initialize with its own, which links first.
namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class EnemyAI;

struct SoldierLinks {
  void Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim) {
    _stateManager = mgr;
    _navAgent = nav;
    _animator = anim;
  }

  EnemyAI* _stateManager = nullptr;
  engine::Animator* _animator = nullptr;
  engine::NavMeshAgent* _navAgent = nullptr;
};

}  // namespace game
