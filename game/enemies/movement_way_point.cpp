/*
 * Drives an agent through `waypoints`, then unloads soldiers by a routine. Start sends the agent
 * to the current point; Update acts only once the agent rests at its destination, sending it on
 * and advancing currentIndex until that equals the number of points, which marks the end of the
 * route. isSpawnStarted keeps the unloading to one run, even when the route loops. The pause and
 * start events stop and release the agent.
 */
#include "game/enemies/movement_way_point.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/core/game_controller.h"
#include "game/core/script_localization.h"
#include "game/enemies/drone_enemy_ai_manager.h"

namespace game {

void MovementWayPoint::OnEnable() {
  GameController::gamePaused.Subscribe(this, &MovementWayPoint::OnGamePaused);
  GameController::gameStarted.Subscribe(this, &MovementWayPoint::OnGameStarted);
}

void MovementWayPoint::OnDisable() {
  GameController::gamePaused.Unsubscribe(this, &MovementWayPoint::OnGamePaused);
  GameController::gameStarted.Unsubscribe(this, &MovementWayPoint::OnGameStarted);
}

void MovementWayPoint::Start() {
  engine::GameObject& self = gameObject();
  if (!_instance.Claim(this)) {
    engine::Log::Warning("MovementWayPoint on '" + self.name +
                         "': the scene has a troop transport already; this one is removed");
    self.world().Destroy(*this);
  }
  mNavMeshAgent = self.GetComponent<engine::NavMeshAgent>();
  engine::NavMeshAgent* agent = mNavMeshAgent.Get();
  // An index outside the list, which includes 0 with no points, is logged and sets no destination;
  // the troop is still sized below.
  if (currentIndex < 0 || currentIndex >= static_cast<int>(waypoints.size())) {
    engine::Log::Error("MovementWayPoint on '" + self.name + "' has no waypoint " + std::to_string(currentIndex) +
                       " (" + std::to_string(waypoints.size()) + " listed); it stays where it is");
  } else if (const engine::GameObject* point = waypoints[static_cast<size_t>(currentIndex)].Get();
             point != nullptr && agent != nullptr) {
    agent->SetDestination(point->transform().Position());
  }
  if (!SoldierSpawnPosition) SoldierSpawnPosition = &self;
  // Listed standing positions override the stored count: three of them give three soldiers
  // whatever it held. An empty list keeps it.
  if (!SoldierStandingPositions.empty()) numberOfSoldiersToSpawn = static_cast<int>(SoldierStandingPositions.size());
}

void MovementWayPoint::Update() {
  engine::NavMeshAgent* agent = mNavMeshAgent.Get();
  // Its agent goes with the vehicle's death.
  if (agent == nullptr || GameController::gameStatus() == GameStatus::PAUSED || agent->pathPending()) return;
  // Being within the stopping distance is not enough: while the agent still rolls along a path,
  // the next point waits.
  const bool moving = agent->hasPath() && agent->velocity() != engine::Vec3(0.0f);
  if (agent->remainingDistance() > agent->stoppingDistance || moving) return;
  const int count = static_cast<int>(waypoints.size());
  if (currentIndex < count) {
    // A point whose object is gone is passed over; the index advances all the same, so the one
    // after it gets its turn.
    if (const engine::GameObject* point = waypoints[static_cast<size_t>(currentIndex)].Get()) {
      agent->SetDestination(point->transform().Position());
    }
    currentIndex += 1;
    return;
  }
  // With no points the index 0 already equals the count, and without this return the transport
  // would unload where it starts.
  if (count == 0) return;
  if (!isSpawnStarted) {
    isSpawnStarted = true;
    if (numberOfSoldiersToSpawn > 0 && soldierToSpawn) StartCoroutine(SpawnSoldiers());
  }
  // Without isloop the index stays at the count, so later updates come down here again and change
  // nothing.
  if (isloop) currentIndex = 0;
}

engine::Routine MovementWayPoint::SpawnSoldiers() {
  for (int i = 0; i < numberOfSoldiersToSpawn; ++i) {
    // Looked up anew for each soldier, because the template or the spawn position may vanish while
    // the routine waits. A missing template ends the unloading.
    const engine::GameObject* troop = soldierToSpawn.Get();
    if (troop == nullptr) co_return;
    const engine::GameObject* at = SoldierSpawnPosition.Get();
    const engine::Vec3 position = (at != nullptr ? *at : gameObject()).transform().Position();
    engine::GameObject& soldier = gameObject().world().Instantiate(*troop, position, engine::kIdentity, &transform());
    engine::Log::Info("transport_unload " + gameObject().name + ": soldier " + std::to_string(i + 1) + " of " +
                      std::to_string(numberOfSoldiersToSpawn));
    if (DroneEnemyAIManager* registry = DroneEnemyAIManager::Instance()) {
      auto& list = soldier.tag() == ScriptLocalization::EnemyTag ? registry->listOfEnemyAiAgents
                                                                 : registry->listOfFriendlyAiAgents;
      list.emplace_back(&soldier);
    }
    // The wait follows each soldier, so the first leaves at once: three appear at about 0, 1 and 2
    // seconds.
    co_await engine::Wait(kUnloadInterval);
  }
}

void MovementWayPoint::OnGamePaused() {
  if (engine::NavMeshAgent* agent = mNavMeshAgent.Get()) agent->isStopped(true);
}

void MovementWayPoint::OnGameStarted() {
  if (engine::NavMeshAgent* agent = mNavMeshAgent.Get()) agent->isStopped(false);
}

void MovementWayPoint::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "waypoints", waypoints);
  engine::Visit(v, "mNavMeshAgent", mNavMeshAgent);
  engine::Visit(v, "currentIndex", currentIndex);
  engine::Visit(v, "isloop", isloop);
  engine::Visit(v, "IsPathComplete", IsPathComplete);
  engine::Visit(v, "soldierToSpawn", soldierToSpawn);
  engine::Visit(v, "numberOfSoldiersToSpawn", numberOfSoldiersToSpawn);
  engine::Visit(v, "SoldierSpawnPosition", SoldierSpawnPosition);
  engine::Visit(v, "SoldierStandingPositions", SoldierStandingPositions);
  engine::Visit(v, "isSpawnStarted", isSpawnStarted);
}

}  // namespace game
