#pragma once
// The troop transport: drives a fixed list of points and, once it has reached the last one,
// unloads its soldiers one a second beside it, registering each with the unit registry. With
// isloop it then drives the route again, without unloading more. One transport per scene.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_singleton.h"

namespace engine {
class NavMeshAgent;
}

namespace game {

class MovementWayPoint : public engine::Behaviour {
public:
  // [s] between two soldiers leaving the transport.
  static constexpr double kUnloadInterval = 1.0;

  // The first transport; empty once it is gone.
  static MovementWayPoint* Instance() { return _instance.Get(); }

  void OnEnable() override;
  void OnDisable() override;
  // Claims the instance (a second transport removes this component at the end of the frame),
  // takes the agent, heads for the current point and sizes the troop by its standing positions.
  void Start() override;
  // At each reached point the next one; at the end of the route the unloading, once.
  void Update() override;

  // Creates the soldiers one a second at SoldierSpawnPosition, as children of the transport.
  engine::Routine SpawnSoldiers();
  void OnGamePaused();
  void OnGameStarted();

  void VisitFields(engine::FieldVisitor& v) override;

  std::vector<engine::Ref<engine::GameObject>> waypoints;  // the route
  engine::Ref<engine::NavMeshAgent> mNavMeshAgent;
  int currentIndex = 0;
  bool isloop = false;
  bool IsPathComplete = true;
  engine::Ref<engine::GameObject> soldierToSpawn;  // a soldier template
  int numberOfSoldiersToSpawn = 0;
  engine::Ref<engine::GameObject> SoldierSpawnPosition;  // none: the transport itself
  // Only their number is used: one soldier each.
  std::vector<engine::Ref<engine::GameObject>> SoldierStandingPositions;
  bool isSpawnStarted = false;

private:
  static inline engine::FirstOneWins<MovementWayPoint> _instance;
};

}  // namespace game
