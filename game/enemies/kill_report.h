#pragma once
// Where a dying enemy reports, written once for every kind of enemy: the level's priority-kill
// report, with the enemy's id and whether it counts for the wave, and the level's kill count.
//
// The level's own controllers are not in the game yet, so for now both reports are raised as
// the events below; the level code, the tests and the headless runs listen there. When the
// level's controllers take the reports over, only these two functions change.
#include "engine/core/event.h"

namespace game {

struct KillReport {
  // The priority-kill report: (EnemyID, Countable) of the enemy that died.
  static inline engine::Event<int, bool> priorityKill;
  // One raise for every enemy that died, for the level's kill count.
  static inline engine::Event<> enemyKilled;

  // Raises priorityKill; nothing happens without subscribers.
  static void PriorityKill(int enemyId, bool countable) { priorityKill.Raise(enemyId, countable); }
  // Raises enemyKilled.
  static void EnemyKilled() { enemyKilled.Raise(); }
};

}  // namespace game
