#pragma once
// The drone-level soldier's standing and moving states: idle, patrol along a looping route
// (one pause of PatrolDelay seconds in its life, before the first leg), a run along a path that
// ends in Idle near its last point, and cowering.
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "game/enemies/soldier_links.h"

namespace engine {
class GameObject;
}

namespace game {

class DroneEnemyIdleBehaviour : public DroneEnemyLinks {
public:
  // Stops, plays locomotion and eases "Blend" toward standing.
  void Idle();
  void VisitFields(engine::FieldVisitor& v) { engine::Visit(v, "blendSpeed", blendSpeed); }

  float blendSpeed = 5.0f;  // share of the way to standing per second
};

class DroneEnemyPatrolBehaviour : public DroneEnemyLinks {
public:
  // One physics step of the patrol (in the state Patrolling only).
  void Patrol();
  void VisitFields(engine::FieldVisitor& v);

  std::vector<engine::Ref<engine::GameObject>> PatrolPath;
  float PatrolDelay = 3.0f;  // [s] of the one pause before the first leg
  float patrolSpeed = 2.0f;  // [m/s]
  bool resetPath = false;
  int currentWaypoint = 0;
  int nextWaypoint = 0;
};

class DroneEnemyRunBehavior : public DroneEnemyLinks {
public:
  // One physics step of the run (in the state Run only).
  void Run();
  void VisitFields(engine::FieldVisitor& v);

  std::vector<engine::Ref<engine::GameObject>> RunPath;
  float RunDelay = 3.0f;  // not read
  float runSpeed = 5.0f;  // [m/s]
  bool resetPath = false;
  int currentWaypoint = 0;
  int nextWaypoint = 0;
};

class DroneEnemyScarredBehaviour : public DroneEnemyLinks {
public:
  // Stops and cowers ("Scared" set).
  void Scared();
};

}  // namespace game
