#pragma once
// The soldier's state Patrolling: walking a route of points (or to random points), pausing at
// each, and breaking off to shoot when the sensor finds an opponent.
#include <vector>

#include "engine/base/math.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "game/enemies/soldier_links.h"

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
}  // namespace engine

namespace game {

class EnemyAI;

class PatrolBehaviour : public SoldierLinks {
public:
  // Back-references to the soldier and its parts, set at its creation; they live as long as it.
  // Draws the soldier's own patrolSpeed within 1 m/s of the authored one.
  void Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim);

  // One physics step of patrolling; does nothing outside the state Patrolling.
  void Patrol();
  // A navigation-mesh point about runRadiusMin..runRadiusMax m away; the current destination
  // when the mesh has none near the point drawn.
  engine::Vec3 SetNewRandomDestination();
  // The sensor query: an opponent in range becomes the target and the soldier shoots.
  void GetNearest();

  void VisitFields(engine::FieldVisitor& v);

  std::vector<engine::Ref<engine::GameObject>> patrolPath;  // route points, walked in order and looped
  float patrolDelay = 3.0f;                                 // [s] pause at each point
  float blendSpeed = 0.0f;                                  // last value written to "Blend"
  float patrolSpeed = 0.0f;                                 // [m/s] agent speed
  bool resetPath = false;                                   // pick the next point at once; cleared when used
  bool randomposition = false;                              // random points instead of the route
  float runRadiusMin = 20.0f;                               // [m] range of a random point's distance
  float runRadiusMax = 60.0f;                               // [m]
  engine::Vec3 waypointPos{0.0f};                           // the current destination [m]
  float _globalDelayTimer = 0.0f;                           // [s] game time at which the pause ends
  int _currentWayPoint = 0;
  int _nextWayPoint = 0;

private:
  // On to a random point, or to the route's next point (the route loops).
  void GoToNextPoint();
  // "ai_patrol <object>: point <index>", a trace of the route for logs and scenario runs.
  void LogRoutePoint() const;
};

}  // namespace game
