#pragma once
// The soldier's state Salute: one salute, then back to Idle a frame later.
#include "engine/core/routine.h"
#include "game/enemies/soldier_links.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class EnemyAI;

class EnemySalute : public SoldierLinks {
public:
  // Halts, salutes and starts BackToPreviousBehaviour on the soldier (once per call).
  void Salute();
  // Waits one frame, then leaves the salute for Idle.
  engine::Routine BackToPreviousBehaviour();
};

}  // namespace game
