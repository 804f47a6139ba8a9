#pragma once
// The soldier's state Run: running to its run points (or to a random point, or after its
// target), then on by customState, or by customHitState once the soldier has been hit.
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

class RunBehavior : public SoldierLinks {
public:
  // Back-references to the soldier and its parts, set at its creation; they live as long as it.
  // Draws the soldier's own runSpeed within 1 m/s of the authored one.
  void Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim);

  // One physics step of running; does nothing outside the state Run.
  void Run();
  // A navigation-mesh point about runRadiusMin..runRadiusMax m away at the soldier's height;
  // getRandomPos when the mesh has none near the point drawn.
  engine::Vec3 SetNewRandomDestination();
  // How a run ends for a soldier that was hit, by customHitState.
  void SetStateAfterRunOnHit();
  // How a run ends otherwise, by customState.
  void SetStateAfterRunOnstart();

  void VisitFields(engine::FieldVisitor& v);

  std::vector<engine::Ref<engine::GameObject>> runPath;  // run points
  float runSpeed = 0.0f;                                 // [m/s] agent speed; also that of chasing and following
  float blendSpeed = 0.0f;                               // last value written to "Blend"
  float runDelay = 3.0f;                                 // [s] pause before the next point is taken
  bool resetPath = false;
  bool randomposition = false;
  float runRadiusMin = 20.0f;      // [m]
  float runRadiusMax = 60.0f;      // [m]
  float _globalDelayTimer = 0.0f;  // [s] game time at which the pause ends
  int _currentWayPoint = 0;
  int _nextWayPoint = 0;
  engine::Vec3 getRandomPos{0.0f};  // the random destination [m]
  bool hasRandomPosition = false;   // one has been chosen for this run
  bool isChase = false;             // run after the target instead of to points

private:
  // The run has reached its point: on by IsHit.
  void EndRun();
  // Run point `index`, or nullptr when there is none (or it was destroyed).
  engine::GameObject* RunPoint(int index) const;
};

}  // namespace game
