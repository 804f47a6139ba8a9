#pragma once
// A level's waves: creates the enemies of one chunk of the wave description at their authored
// places from EnemyManager's templates, copies each record's settings into the unit, hands over
// its waypoints and switches on its heads-up marker. Plays the starting and ending cutscenes and
// lets the player skip them.
//
// A level with a wave description plays its starting cutscene (or spawns its first chunk) once,
// 0.5 s after it starts; the next chunk spawns when every counted unit of the current one has
// reported its death, and the last chunk ends the waves.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_singleton.h"
#include "game/core/chunk_enemy_position.h"
#include "game/core/level_module.h"

namespace game {

class CinematicController;
class DailogueController;
class EnemyAI;
class EnemyManager;
class Enemies;
class LevelData;
class NavMeshVehicleMovement;

// What happened to a cutscene, as LevelController::cutsceneChanged reports it.
enum class CutscenePhase { Start, Skip, End };
const char* ToString(CutscenePhase phase);

class LevelController : public engine::Behaviour {
public:
  using TankControllerDependenciesDelegate = engine::Event<engine::Transform*>;
  using DroneControllerDependenciesDelegate = engine::Event<float>;

  // [s] from a soldier's creation to its marker, and from the level's start to its waves.
  static constexpr float kWaitSeconds = 0.5f;

  static LevelController* Instance() { return _instance.Get(); }

  // Claims the instance and empties the level's objective list.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Takes EnemyManager's instance; 0.5 s later a level with a wave description begins its waves.
  void Start() override;

  // Plays the first cutscene if it is a starting one and spawns the first chunk when it ends;
  // without one spawns the first chunk at once.
  void CheckForStartingCutScene();
  // Spawns the chunk at currentChunkIndex (if there is one) and moves the index on; the argument
  // is not used.
  void ChunkSpawner(int index);
  // Stops the active starting and ending cutscenes; a skipped start spawns its chunk at once.
  void SkipCutScene();
  // Plays the first ending cutscene and runs GameWin by name when it is over.
  void CheckForEndingCutScene();
  // The end of the ending cutscene; the level is won by its kills, not here.
  void GameWin();
  // A unit's death report: the chunk's last counted death spawns the next chunk.
  void CheckPrioritykill(int index, bool Countable);
  // The player's start for the control-type set-up.
  engine::Transform* SetPlayerPosition() const;

  // The steps of a chunk spawn.
  void EnemySpawn();
  // Copies `record` into the soldier, schedules its marker and lists it with EnemyManager.
  void AssignSoldierStates(EnemyAI& soldier, Enemies& record);
  // The children of `wayPoint`, in order, become the patrol or run route the soldier's start
  // state walks.
  void AssignWaypoint(EnemyAI& soldier, engine::Transform& wayPoint);
  // Switches the soldier's marker on; plain and rocket soldiers get the level's marker sprite,
  // friendly ones a light-blue tint.
  void SetEnemyIndicator(EnemyAI& soldier);
  // The same steps for a vehicle: its identity, health and side from the record; a waypoint
  // object with children becomes its route; its marker, tinted light blue whenever it is friendly.
  void AssignSoldierStates(NavMeshVehicleMovement& vehicle, Enemies& record);
  void AssignWaypoint(NavMeshVehicleMovement& vehicle, engine::GameObject& wayPoint);
  void SetEnemyIndicator(NavMeshVehicleMovement& vehicle, const Enemies* record);

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Ref<LevelData> _LevelData;  // the wave description; none: the level has no waves
  engine::Ref<engine::GameObject> playerPosition;
  std::vector<ChunkEnemyPosition> ChunkEnemyPositions;  // one per chunk, same index
  std::vector<engine::Ref<engine::GameObject>> playerWayPoints;
  engine::Ref<EnemyManager> _enemyManager;  // taken when the controller starts
  engine::Ref<CinematicController> _cinematicController;
  engine::Ref<DailogueController> _dailogueController;
  int _currentEndingCutSceneIndex = -1;
  std::vector<Module> Modules;
  static inline TankControllerDependenciesDelegate SetPlayerTankPath;  // not raised
  // Raised with each spawned chunk's drone camera radius [m].
  static inline DroneControllerDependenciesDelegate SetPlayerDroneClampCamera;
  // The headless event log listens to these two. A cutscene's object and what happened to it: a
  // skipped one never reports its end.
  static inline engine::Event<const engine::GameObject*, CutscenePhase> cutsceneChanged;
  // A chunk was spawned: its index, the units created and how many of them count.
  static inline engine::Event<int, int, int> waveSpawned;
  bool isSkipedCutScene = false;
  int currentChunkIndex = 0;  // the next chunk to spawn; only grows
  int killIndex = 0;          // counted deaths of the current chunk

private:
  engine::Routine BeginWaves();
  engine::Routine SpawnAfterStartingCutScene(float duration);
  engine::Routine ShowMarker(engine::Ref<EnemyAI> soldier);
  engine::Routine ShowMarker(engine::Ref<NavMeshVehicleMovement> vehicle, engine::Ref<Enemies> record);
  // Creates the unit `source` holds (a soldier-type unit by its EnemyAI, else a vehicle by its
  // NavMeshVehicleMovement) under `place` and fills it from the record; false when it holds neither.
  bool CreateUnit(const engine::GameObject& source, engine::Transform& place, Enemies& record, const EnemyInfo& info);
  // The template for `record`, or nullptr when the record names none this level can create.
  engine::GameObject* TemplateFor(const Enemies& record, int chunk, int index);
  EnemyManager* Manager();

  // Identifiers of the current chunk's counted units that have not reported their death.
  std::vector<int> countedAlive;
  // A starting cutscene plays and its chunk is still to spawn (when it ends, or on a skip).
  bool startingCutScenePending = false;
  // The main camera was orthographic (the drone's view) before the starting cutscene turned it to
  // perspective; it turns back when the cutscene ends or is skipped.
  bool restoreOrthographic = false;
  void RestoreCameraAfterStartingCutScene();

  static inline engine::LookedUpWhenGone<LevelController> _instance;
};

}  // namespace game
