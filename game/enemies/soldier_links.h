#pragma once
// What each behaviour of a soldier keeps of it: back-references to the soldier and its parts,
// set at its creation (Initialize); they live as long as it. A behaviour with more to set up
// hides Initialize with its own, which links first. Both kinds of foot soldier use it.
namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class EnemyAI;
class DroneEnemyAI;

template <class Soldier>
struct BehaviourLinks {
  void Initialize(Soldier* mgr, engine::NavMeshAgent* nav, engine::Animator* anim) {
    _stateManager = mgr;
    _navAgent = nav;
    _animator = anim;
  }

  Soldier* _stateManager = nullptr;
  engine::Animator* _animator = nullptr;
  engine::NavMeshAgent* _navAgent = nullptr;
};

using SoldierLinks = BehaviourLinks<EnemyAI>;
using DroneEnemyLinks = BehaviourLinks<DroneEnemyAI>;

}  // namespace game
