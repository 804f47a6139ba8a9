/*
 * Runs a level as a chain of waves. Start waits briefly, then either plays a starting cutscene or
 * spawns the first chunk at once. ChunkSpawner creates a chunk's units through EnemySpawn and
 * CreateUnit and records the counted ones in countedAlive. Death reports empty that list, and the
 * report that empties it calls ChunkSpawner again until the chunks run out. Cutscene end and skip
 * meet in startingCutScenePending, which lets just one of them spawn the first chunk.
 */
#include "game/core/level_controller.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/core/cinematic_controller.h"
#include "game/core/dailogue_controller.h"
#include "game/core/enemy_manager.h"
#include "game/core/level_data.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/nav_mesh_vehicle_movement.h"
#include "platform/hudmarkers/marker_element.h"

namespace game {
namespace {

// The marker tint of a friendly soldier: RGBA (112, 222, 255, 255).
constexpr engine::Vec4 kFriendlyTint{112.0f / 255.0f, 222.0f / 255.0f, 1.0f, 1.0f};

// Does not remember the old projection, so a caller that wants it back must read it first.
void SwitchMainCameraToPerspective() {
  if (engine::Camera* camera = engine::Camera::main()) camera->orthographic = false;
}

// Both numbers count from zero, as the vectors do: "chunk 0, enemy 2" is the third record of the
// first chunk.
std::string Where(int chunk, int index) {
  return "chunk " + std::to_string(chunk) + ", enemy " + std::to_string(index);
}

// Listeners may receive a null object, because a cutscene entry is reported even when its object
// is not set.
void Report(const Cutscene& c, CutscenePhase phase) { LevelController::cutsceneChanged.Raise(c.cutscene.Get(), phase); }

// Switches a unit's marker on. Plain and rocket soldier records give it the level's marker
// sprite; a friendly unit's icons are tinted when the record passes that test too, or always
// (`tintEveryFriendly`, vehicles).
void ShowIndicator(platform::hudmarkers::MarkerElement* marker, const Enemies* record, bool friendly,
                   bool tintEveryFriendly, const EnemyManager* manager) {
  if (marker == nullptr) return;  // a unit without a marker shows none
  marker->EnableParts(true);
  // A null record fails this test. The marker is then still switched on but keeps its own sprites,
  // and a friendly vehicle still gets its tint.
  const bool plainOrRocketSoldier = record != nullptr && record->soldierType == EnemyType::Soldier &&
                                    (record->EnemySoldierType == EnemySoldierType::Soldier ||
                                     record->EnemySoldierType == EnemySoldierType::RpgSoldier);
  if (plainOrRocketSoldier && manager != nullptr) {
    marker->onScreenIcon.sprite = manager->drone.mainIndicator;
    marker->compassIcon.sprite = manager->drone.mainIndicator;
  }
  if (friendly && (plainOrRocketSoldier || tintEveryFriendly)) {
    marker->onScreenIcon.tint = kFriendlyTint;
    marker->compassIcon.tint = kFriendlyTint;
  }
}

}  // namespace

const char* ToString(CutscenePhase phase) {
  switch (phase) {
    case CutscenePhase::Start: return "start";
    case CutscenePhase::Skip: return "skip";
    case CutscenePhase::End: return "end";
  }
  // Reached just for a value outside the three enumerators. With no default case, a compiler that
  // checks enum switches can point out a phase that lacks a name.
  return "?";
}

void LevelController::Awake() {
  _instance.Claim(this);
  // The description is an asset that outlives this controller, so changes made to it during a
  // level stay until they are cleared.
  if (LevelData* data = _LevelData.Get()) data->DataRecovery();
}

// Death reports drive the waves just between enable and disable. A counted unit whose death is
// reported outside that span stays in countedAlive and holds its wave open.
void LevelController::OnEnable() {
  EnemyManager::CheckPrioritykillDelegates.Subscribe(this, &LevelController::CheckPrioritykill);
}

void LevelController::OnDisable() {
  EnemyManager::CheckPrioritykillDelegates.Unsubscribe(this, &LevelController::CheckPrioritykill);
}

void LevelController::Start() {
  _enemyManager = EnemyManager::instance();
  StartCoroutine(BeginWaves());
}

engine::Routine LevelController::BeginWaves() {
  co_await engine::Wait(kWaitSeconds);
  // Checked after the wait, so a description assigned during that half second still starts the
  // waves.
  if (_LevelData) CheckForStartingCutScene();
}

void LevelController::CheckForStartingCutScene() {
  CinematicController* cinematics = _cinematicController.Get();
  // Looks at the front entry alone: a starting cutscene at index 1 is not found, and the first
  // chunk spawns without it.
  if (cinematics == nullptr || cinematics->Cutscenes.empty() ||
      cinematics->Cutscenes.front().CinematicState != TriggerState::Start) {
    ChunkSpawner(0);
    return;
  }
  const Cutscene& first = cinematics->Cutscenes.front();
  if (engine::GameObject* object = first.cutscene.Get()) object->SetActive(true);
  const engine::Camera* camera = engine::Camera::main();
  // Must be read before the switch below, which would otherwise make every camera look like a
  // perspective one.
  restoreOrthographic = camera != nullptr && camera->orthographic;
  SwitchMainCameraToPerspective();
  // Set before the routine starts, since the routine spawns the chunk just while this flag is set.
  startingCutScenePending = true;
  Report(first, CutscenePhase::Start);
  StartCoroutine(SpawnAfterStartingCutScene(first.Duration()));
}

// A skip does not cancel this routine; it makes it do nothing. If an 8 s cutscene is skipped after
// 3 s, the chunk spawns at 3 s, and at 8 s the routine finds the flag cleared. The cutscene's
// object is left active here.
engine::Routine LevelController::SpawnAfterStartingCutScene(float duration) {
  co_await engine::Wait(duration);
  if (startingCutScenePending && !isSkipedCutScene) {
    startingCutScenePending = false;
    RestoreCameraAfterStartingCutScene();
    // Fetched again because the controller may have gone, or its list changed, during the wait.
    if (CinematicController* cinematics = _cinematicController.Get(); cinematics && !cinematics->Cutscenes.empty()) {
      Report(cinematics->Cutscenes.front(), CutscenePhase::End);
    }
    ChunkSpawner(0);
  }
}

// Walks the whole list but touches just entries whose object is active, so a second call finds
// nothing left to stop. Checkpoint cutscenes keep playing.
void LevelController::SkipCutScene() {
  CinematicController* cinematics = _cinematicController.Get();
  if (cinematics == nullptr) return;
  for (const Cutscene& c : cinematics->Cutscenes) {
    engine::GameObject* object = c.cutscene.Get();
    if (object == nullptr || !object->activeSelf()) continue;
    switch (c.CinematicState) {
      case TriggerState::End:
        // The GameWin call that was scheduled with this cutscene still comes. It finds the object
        // inactive and reports no end.
        object->SetActive(false);
        Report(c, CutscenePhase::Skip);
        break;
      case TriggerState::Start:
        object->SetActive(false);
        // A starting cutscene that already ran its length has spawned its chunk.
        if (startingCutScenePending) {
          // Cleared before the spawn, so neither the waiting routine nor another active starting
          // cutscene in this loop spawns a second chunk.
          startingCutScenePending = false;
          RestoreCameraAfterStartingCutScene();
          Report(c, CutscenePhase::Skip);
          ChunkSpawner(0);
        }
        isSkipedCutScene = true;
        break;
      case TriggerState::Checkpoint: break;
    }
  }
}

// Acts just when the starting cutscene found an orthographic camera. Clearing the flag first makes
// a repeated call do nothing.
void LevelController::RestoreCameraAfterStartingCutScene() {
  if (!restoreOrthographic) return;
  restoreOrthographic = false;
  if (engine::Camera* camera = engine::Camera::main()) camera->orthographic = true;
}

void LevelController::CheckForEndingCutScene() {
  CinematicController* cinematics = _cinematicController.Get();
  if (cinematics == nullptr) return;
  for (size_t i = 0; i < cinematics->Cutscenes.size(); ++i) {
    const Cutscene& c = cinematics->Cutscenes[i];
    if (c.CinematicState != TriggerState::End) continue;
    SwitchMainCameraToPerspective();
    if (engine::GameObject* object = c.cutscene.Get()) object->SetActive(true);
    // GameWin is called by name without arguments, so the index is handed over through this field.
    _currentEndingCutSceneIndex = static_cast<int>(i);
    Report(c, CutscenePhase::Start);
    // The string has to match the name listed in GetMethods.
    Invoke("GameWin", c.Duration());
    return;
  }
}

void LevelController::GameWin() {
  CinematicController* cinematics = _cinematicController.Get();
  // An index of -1 means that no ending cutscene has started. It must be ruled out before the cast
  // to size_t, which would turn it into a huge number. The upper bound covers a list that shrank
  // while the cutscene played.
  if (cinematics == nullptr || _currentEndingCutSceneIndex < 0 ||
      _currentEndingCutSceneIndex >= static_cast<int>(cinematics->Cutscenes.size()))
    return;
  const Cutscene& c = cinematics->Cutscenes[static_cast<size_t>(_currentEndingCutSceneIndex)];
  // A skip has reported it already.
  if (const engine::GameObject* object = c.cutscene.Get(); object != nullptr && object->activeSelf()) {
    Report(c, CutscenePhase::End);
  }
}

// Starts the next wave from a clean count. Suppose there are three chunks and the middle one has
// no counted units. When chunk 0 is cleared, chunk 1 spawns and the index becomes 2; countedAlive
// is empty, so the call repeats, spawns chunk 2 and leaves the index at 3. The recursion ends
// there because 3 is not below the chunk count. The units of chunks 1 and 2 are then in the level
// together.
void LevelController::ChunkSpawner(int /*index*/) {
  killIndex = 0;
  countedAlive.clear();
  const LevelData* data = _LevelData.Get();
  const int chunks = data != nullptr ? static_cast<int>(data->chunk.size()) : 0;
  if (currentChunkIndex < chunks && !ChunkEnemyPositions.empty()) {
    EnemySpawn();
    SetPlayerDroneClampCamera.Raise(data->chunk[static_cast<size_t>(currentChunkIndex)].DroneClampCameraRadius);
  }
  // Moves on even when nothing was created. Otherwise a chunk without placements would make the
  // recursion below repeat the same index forever.
  currentChunkIndex += 1;
  // A chunk without counted units is over as soon as it is there.
  if (countedAlive.empty() && currentChunkIndex < chunks) ChunkSpawner(0);
}

// Takes one entry off the list per report. With {4, 7} alive, the death of 4 leaves {7} and
// killIndex 1; the death of 7 empties the list and brings the next chunk, which resets killIndex
// to 0. Two units sharing an identifier have two entries, so both must be reported.
void LevelController::CheckPrioritykill(int index, bool Countable) {
  if (!Countable) return;
  auto unit = std::find(countedAlive.begin(), countedAlive.end(), index);
  if (unit == countedAlive.end()) return;  // not a unit of the current chunk
  countedAlive.erase(unit);
  killIndex += 1;
  if (!countedAlive.empty()) return;
  const LevelData* data = _LevelData.Get();
  // The index already points past the running chunk, so this asks whether another one remains.
  // With three chunks it is 3 while the last is fought.
  if (data != nullptr && currentChunkIndex < static_cast<int>(data->chunk.size())) {
    ChunkSpawner(0);
  } else {
    engine::Log::Info("LevelController: the last wave is cleared");
  }
}

// Moves nothing: it returns the transform of the authored start, or null when none is set.
engine::Transform* LevelController::SetPlayerPosition() const {
  engine::GameObject* start = playerPosition.Get();
  return start != nullptr ? &start->transform() : nullptr;
}

// Looks the manager up again when Start found none or the one it held is gone.
EnemyManager* LevelController::Manager() {
  if (!_enemyManager) _enemyManager = EnemyManager::instance();
  return _enemyManager.Get();
}

// Gives null in three cases: there is no manager, the record maps to no template, or the
// template's slot is empty. The first and last are logged here; the second passes silently, and
// the caller skips the record in each case.
engine::GameObject* LevelController::TemplateFor(const Enemies& record, int chunk, int index) {
  EnemyManager* manager = Manager();
  if (manager == nullptr) {
    engine::Log::Error("LevelController: no EnemyManager holds the templates; " + Where(chunk, index) +
                       " is not created");
    return nullptr;
  }
  const UnitTemplate unit = manager->TemplateFor(record);
  if (unit.field == nullptr) return nullptr;
  if (!*unit.field) {
    engine::Log::Error("LevelController: EnemyManager has no " + std::string(unit.name) + " template; " +
                       Where(chunk, index) + " is not created");
    return nullptr;
  }
  return unit.field->Get();
}

// Creates the units of the chunk at currentChunkIndex, which ChunkSpawner advances afterwards.
// Records and placements are paired by index. With five records and three placements, three pairs
// are tried; if one place is missing and one of the two created units counts, the log reads 2
// units, 1 counted.
void LevelController::EnemySpawn() {
  const int c = currentChunkIndex;
  LevelData* data = _LevelData.Get();
  if (data == nullptr || c >= static_cast<int>(data->chunk.size())) {
    engine::Log::Error("LevelController: the wave description has no chunk " + std::to_string(c) +
                       "; nothing is created");
    return;
  }
  LevelChunk& chunk = data->chunk[static_cast<size_t>(c)];
  if (c >= static_cast<int>(ChunkEnemyPositions.size())) {
    engine::Log::Error("LevelController: chunk " + std::to_string(c) + " has no placements (" +
                       std::to_string(ChunkEnemyPositions.size()) + " chunks placed); nothing is created");
    return;
  }
  const std::vector<EnemyInfo>& placements = ChunkEnemyPositions[static_cast<size_t>(c)].EnemyInfos;
  int created = 0;
  // Extra placements create nothing; extra records are ignored.
  for (size_t i = 0; i < placements.size() && i < chunk.enemies.size(); ++i) {
    const int index = static_cast<int>(i);
    Enemies* record = chunk.enemies[i].Get();
    engine::GameObject* place = placements[i].enemyPosition.Get();
    // Skips this pair alone. The index still advances, so later records keep their own placements.
    if (record == nullptr || place == nullptr) {
      engine::Log::Error("LevelController: " + Where(c, index) + " has no " +
                         (record == nullptr ? "record" : "enemyPosition") + "; nothing is created");
      continue;
    }
    engine::GameObject* source = TemplateFor(*record, c, index);
    if (source == nullptr) continue;
    if (!CreateUnit(*source, place->transform(), *record, placements[i])) {
      engine::Log::Error("LevelController: template '" + source->name + "' has neither EnemyAI nor " +
                         "NavMeshVehicleMovement; " + Where(c, index) + " is not created");
      continue;
    }
    // Added after the unit exists. An identifier listed for a failed creation would make the wave
    // wait for a death that cannot come.
    if (record->Countable) countedAlive.push_back(record->EnemyID);
    ++created;
  }
  engine::Log::Info("LevelController: wave " + std::to_string(c) + " spawned " + std::to_string(created) + " units, " +
                    std::to_string(countedAlive.size()) + " counted");
  // Raised even when no unit was created, and before the index moves on, so listeners get the
  // number of the chunk just spawned.
  waveSpawned.Raise(c, created, static_cast<int>(countedAlive.size()));
}

bool LevelController::CreateUnit(const engine::GameObject& source, engine::Transform& place, Enemies& record,
                                 const EnemyInfo& info) {
  // A truck record may name a soldier-type unit or a vehicle: the template says which.
  if (!EnemyManager::IsUnit(source)) return false;
  // Decided on the template once IsUnit has accepted it. A template without EnemyAI is then taken
  // for a vehicle, and the unchecked dereferences below depend on that.
  const bool soldier = source.GetComponent<EnemyAI>() != nullptr;
  // The unit starts at the position and rotation of its placement and becomes a child of it.
  engine::GameObject& unit = gameObject().world().Instantiate(source, place.Position(), place.Rotation(), &place);
  engine::GameObject* wayPoints = info.wayPoints.Get();
  if (soldier) {
    EnemyAI& ai = *unit.GetComponent<EnemyAI>();
    // Has to come before the waypoints: AssignWaypoint reads customState, which is copied from the
    // record here.
    AssignSoldierStates(ai, record);
    if (wayPoints != nullptr) AssignWaypoint(ai, wayPoints->transform());
  } else {
    NavMeshVehicleMovement& vehicle = *unit.GetComponent<NavMeshVehicleMovement>();
    AssignSoldierStates(vehicle, record);
    if (wayPoints != nullptr) AssignWaypoint(vehicle, *wayPoints);
  }
  return true;
}

void LevelController::AssignSoldierStates(EnemyAI& soldier, Enemies& record) {
  soldier.customState = record.StartState;
  soldier.customHitState = record.HitState;
  soldier.customAfterHitState = record.AfterHitState;
  soldier.WeaponType = record.WeaponType;
  soldier.soldierType = record.EnemySoldierType;
  soldier.healthBehavior.maxHealth = static_cast<float>(record.Health);
  soldier.Countable = record.Countable;
  soldier.PriorityActionCam = record.ActionCam;
  soldier.EnemyID = record.EnemyID;
  soldier.IsFriendlyAI = record.isFriendlyAI;
  soldier.shootBehavior.attckDelay = record.RpgAttackDelay;
  soldier.sensorRange = record.aiSensorRange;
  soldier.shootBehavior.damage = record.killPower;
  // The soldier keeps a reference to the record itself, not a copy, and its marker is chosen from
  // that record later.
  soldier.enemiesData = &record;
  StartCoroutine(ShowMarker(&soldier));
  if (EnemyManager* manager = Manager()) manager->enemies.emplace_back(&soldier);
}

// Start states other than patrolling and the run states get no route, even when waypoints are
// authored. Points are appended, so a second call would lengthen the route instead of replacing
// it.
void LevelController::AssignWaypoint(EnemyAI& soldier, engine::Transform& wayPoint) {
  const auto state = static_cast<int>(soldier.customState);
  const bool patrols = soldier.customState == CustomStartState::Patrolling;
  // A range test on the enumerators' order. A state inserted between RunAndIdle and RunAndSalute
  // is treated as a run state too.
  const bool runs = state >= static_cast<int>(CustomStartState::RunAndIdle) &&
                    state <= static_cast<int>(CustomStartState::RunAndSalute);
  for (engine::Transform* child : wayPoint.Children()) {
    if (patrols) soldier.patrolBehaviour.patrolPath.emplace_back(&child->Owner());
    if (runs) soldier.runBehavior.runPath.emplace_back(&child->Owner());
  }
}

// Holds a reference instead of a plain pointer, so a soldier that is gone before the wait ends is
// left out.
engine::Routine LevelController::ShowMarker(engine::Ref<EnemyAI> soldier) {
  co_await engine::Wait(kWaitSeconds);
  if (EnemyAI* s = soldier.Get()) SetEnemyIndicator(*s);
}

void LevelController::SetEnemyIndicator(EnemyAI& soldier) {
  // The soldier's own record: the chunk index may have moved on since it was created.
  ShowIndicator(soldier.healthBehavior.markerElement.Get(), soldier.enemiesData.Get(), soldier.IsFriendlyAI, false,
                Manager());
}

void LevelController::AssignSoldierStates(NavMeshVehicleMovement& vehicle, Enemies& record) {
  vehicle.Countable = record.Countable;
  vehicle.EnemyID = record.EnemyID;
  vehicle.Health = record.Health;
  vehicle.IsFriendlyAI = record.isFriendlyAI;
  // The record travels with the routine because, unlike a soldier, the vehicle is given no
  // reference to it.
  StartCoroutine(ShowMarker(&vehicle, &record));
}

// Hands over the parent object, where a soldier gets its children one by one. A parent without
// children leaves the vehicle's existing WayPoint_Pack untouched.
void LevelController::AssignWaypoint(NavMeshVehicleMovement& vehicle, engine::GameObject& wayPoint) {
  if (!wayPoint.transform().Children().empty()) vehicle.WayPoint_Pack = &wayPoint;
}

engine::Routine LevelController::ShowMarker(engine::Ref<NavMeshVehicleMovement> vehicle, engine::Ref<Enemies> record) {
  co_await engine::Wait(kWaitSeconds);
  // The vehicle must still exist, but the record may be gone: the marker then appears without the
  // level's sprite.
  if (NavMeshVehicleMovement* v = vehicle.Get()) SetEnemyIndicator(*v, record.Get());
}

void LevelController::SetEnemyIndicator(NavMeshVehicleMovement& vehicle, const Enemies* record) {
  ShowIndicator(vehicle.markerElement.Get(), record, vehicle.IsFriendlyAI, true, Manager());
}

// Built on the first call and shared by all controllers. A method that is to be started by name
// needs an entry here.
const engine::MethodTable* LevelController::GetMethods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<LevelController>({
      {"CheckForStartingCutScene", &LevelController::CheckForStartingCutScene},
      {"ChunkSpawner", &LevelController::ChunkSpawner},
      {"SkipCutScene", &LevelController::SkipCutScene},
      {"CheckForEndingCutScene", &LevelController::CheckForEndingCutScene},
      {"GameWin", &LevelController::GameWin},
  });
  return &table;
}

// The wave's running state is visited in part: currentChunkIndex and killIndex are, while
// countedAlive and the two starting-cutscene flags are not.
void LevelController::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "_LevelData", _LevelData);
  engine::Visit(v, "playerPosition", playerPosition);
  engine::Visit(v, "ChunkEnemyPositions", ChunkEnemyPositions);
  engine::Visit(v, "playerWayPoints", playerWayPoints);
  engine::Visit(v, "_enemyManager", _enemyManager);
  engine::Visit(v, "_cinematicController", _cinematicController);
  engine::Visit(v, "_dailogueController", _dailogueController);
  engine::Visit(v, "_currentEndingCutSceneIndex", _currentEndingCutSceneIndex);
  engine::Visit(v, "Modules", Modules);
  engine::Visit(v, "isSkipedCutScene", isSkipedCutScene);
  engine::Visit(v, "currentChunkIndex", currentChunkIndex);
  engine::Visit(v, "killIndex", killIndex);
}

}  // namespace game
