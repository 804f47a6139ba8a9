// The level controller: waves created from level records and placements, the starting, skipped
// and ending cutscenes, markers, and the next wave on the current one's last counted death.
#include "game/core/level_controller.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/anim/playable_director.h"
#include "engine/render/camera.h"
#include "game/core/cinematic_controller.h"
#include "game/core/enemy_manager.h"
#include "game/core/level_data.h"
#include "platform/hudmarkers/marker_element.h"
#include "tests/game/enemies/soldier_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vec3;
using engine::Vec4;
using game::CustomStartState;
using game::EnemyAI;
using game::EnemySoldierType;
using game::EnemyType;
using game::LevelController;
using game::TriggerState;
using platform::hudmarkers::MarkerElement;
using testing_support::Near;

// The authored and drone sprites differ, so the marker test can tell an icon the controller has
// changed from one it has left alone.
constexpr const char* kAuthoredSprite = "sprites/marker_authored.png";
constexpr const char* kDroneSprite = "sprites/marker_drone.png";
const Vec4 kAuthoredTint{1.0f, 0.2f, 0.2f, 1.0f};
const Vec4 kFriendlyTint{0.4392157f, 0.87058824f, 1.0f, 1.0f};

// An EnemyManager with a rifle, a rocket and a truck template (each with a marker on a child),
// a wave description filled by the test, and a level controller made from both.
class LevelControllerTest : public testing_support::SoldierFixture {
protected:
  // The EnemyManager comes first because manager() and the controller's spawning rely on its
  // templates. It gets no tank or SUV template, which the template test uses to provoke its two
  // errors.
  LevelControllerTest() {
    auto& manager = world.CreateObject("EnemyManager").AddComponent<game::EnemyManager>();
    manager.soldierEnemy = &UnitTemplate("SoldierRifle");
    manager.soldierRpg = &UnitTemplate("SoldierRpg");
    manager.truckEnemy = &UnitTemplate("TruckUnit");
    manager.drone.mainIndicator = kDroneSprite;
    GameObject& cameraObject = world.CreateObject("Camera");
    cameraObject.SetTag("MainCamera");
    camera = &cameraObject.AddComponent<engine::Camera>();
    // Starts orthographic, as the drone's view is, so a cutscene shows itself by clearing the flag
    // and its end or skip by setting it again.
    camera->orthographic = true;
    // These events are static and outlive the test, and the handlers capture `this`, so the ids
    // are kept for the destructor to remove them. Both handlers write to one list, which lets a
    // test check the order of cutscenes and waves together.
    cutsceneId = LevelController::cutsceneChanged.Subscribe([this](const GameObject* c, game::CutscenePhase phase) {
      reports.push_back(c->name + " " + game::ToString(phase));
    });
    waveId = LevelController::waveSpawned.Subscribe([this](int index, int units, int counted) {
      reports.push_back("wave " + std::to_string(index) + ": " + std::to_string(units) + " units, " +
                        std::to_string(counted) + " counted");
    });
  }
  // Without this, the next test's controller would call handlers that point at a destroyed
  // fixture.
  ~LevelControllerTest() override {
    LevelController::waveSpawned.Unsubscribe(waveId);
    LevelController::cutsceneChanged.Unsubscribe(cutsceneId);
  }

  // The marker sits on a child and the health behaviour refers to it, so a copied unit is right
  // only if its reference leads to its own child and not to the template's. The marker test checks
  // this.
  GameObject& UnitTemplate(const std::string& name) {
    EnemyAI& ai = MakeSoldierTemplate(name);
    auto& marker = ai.gameObject().CreateChild("Marker").AddComponent<MarkerElement>();
    for (platform::hudmarkers::MarkerIcon* icon : {&marker.onScreenIcon, &marker.compassIcon, &marker.offScreenIcon}) {
      icon->sprite = kAuthoredSprite;
      icon->tint = kAuthoredTint;
    }
    ai.healthBehavior.markerElement = &marker;
    return ai.gameObject();
  }

  // A record of chunk `chunk` and its placement at `position` (its wayPoints object, if any).
  game::Enemies& Enemy(int chunk, EnemyType type, int soldierType = 0, bool countable = true, int id = 0,
                       Vec3 position = {0.0f, 0.0f, 0.0f}, GameObject* wayPoints = nullptr) {
    // Record i belongs to placement i of the same chunk. Calling Enemy keeps the two lists in
    // step; calling Record or Placement alone makes them uneven on purpose, and an Enemy added to
    // that chunk afterwards would no longer line up.
    game::Enemies& record = Record(chunk, type, soldierType, countable, id);
    Placement(chunk, position, wayPoints);
    return record;
  }
  game::Enemies& Record(int chunk, EnemyType type, int soldierType = 0, bool countable = true, int id = 0) {
    Chunk(chunk);
    // The chunk keeps a pointer to this record and callers keep the returned reference, so the
    // container must not move its elements when it grows. A deque's emplace_back leaves them in
    // place; a vector's could not promise that.
    game::Enemies& record = records.emplace_back();
    record.soldierType = type;
    record.EnemySoldierType = static_cast<EnemySoldierType>(soldierType);
    record.Countable = countable;
    record.EnemyID = id;
    data.chunk[static_cast<size_t>(chunk)].enemies.emplace_back(&record);
    return record;
  }
  GameObject& Placement(int chunk, Vec3 position, GameObject* wayPoints = nullptr) {
    Chunk(chunk);
    std::vector<game::EnemyInfo>& infos = placements[static_cast<size_t>(chunk)].EnemyInfos;
    // The size is read before the push, so the first placement of chunk 1 is named Chunk1Place0.
    GameObject& place = world.CreateObject("Chunk" + std::to_string(chunk) + "Place" + std::to_string(infos.size()));
    // The quarter turn makes the rotation check meaningful, since a unit left unrotated would not
    // match its placement.
    place.transform().SetPositionAndRotation(position, engine::Euler({0.0f, 90.0f, 0.0f}));
    infos.push_back({.enemyPosition = &place, .wayPoints = wayPoints});
    return place;
  }
  // Grows the level data and the placements together and never shrinks them. Asking for chunk 1
  // while both are empty gives each two chunks, with chunk 0 left blank.
  void Chunk(int chunk) {
    if (static_cast<int>(data.chunk.size()) <= chunk) data.chunk.resize(static_cast<size_t>(chunk) + 1);
    if (static_cast<int>(placements.size()) <= chunk) placements.resize(static_cast<size_t>(chunk) + 1);
  }
  // Three children stand at x = 0, 2 and 4, all at z = 5, and their order under the route is the
  // order the path is expected to have.
  GameObject& WayPoints(int children) {
    GameObject& route = world.CreateObject("Route");
    for (int i = 0; i < children; ++i) {
      route.CreateChild("Point" + std::to_string(i)).transform().SetPosition({2.0f * i, 0.0f, 5.0f});
    }
    return route;
  }

  // A cutscene object with a director of `seconds`, listed with the level's cinematics.
  GameObject& AddCutscene(TriggerState state, float seconds, bool active = false) {
    // The cinematic controller is made only for the first cutscene, so a test that adds none hands
    // the level controller a null pointer and exercises the path without cinematics. The object's
    // name takes its place in the list: Cutscene0, then Cutscene1.
    if (cinematics == nullptr) cinematics = &world.CreateObject("Cinematics").AddComponent<game::CinematicController>();
    GameObject& object = world.CreateObject("Cutscene" + std::to_string(cinematics->Cutscenes.size()));
    object.SetActive(active);
    object.AddComponent<engine::PlayableDirector>().duration = seconds;
    cinematics->Cutscenes.push_back({.CinematicState = state, .cutscene = &object});
    return object;
  }

  // The controller, created with the level's data and placements; it starts on the next step.
  LevelController& MakeController() {
    // Chunks, placements and cutscenes must be set up before this call, because the placements and
    // the cinematics pointer are handed over here. Only the level data is shared by address.
    GameObject& object = world.CreateObject("LevelController");
    object.SetActive(false);  // so it wakes with its fields in place, as a loaded scene does
    auto& level = object.AddComponent<LevelController>();
    level._LevelData = &data;
    level.ChunkEnemyPositions = placements;
    level._cinematicController = cinematics;
    object.SetActive(true);
    return level;
  }

  game::EnemyManager& manager() { return *game::EnemyManager::instance(); }
  size_t Units() { return manager().enemies.size(); }
  // The unit created under the placement, or nullptr.
  EnemyAI* UnitAt(int chunk, int index) {
    // The index must be that of an existing placement. A unit is created as a child of its
    // placement and nothing else is put there, so the first child is the unit, and no children
    // means nothing was created.
    GameObject* place =
        placements[static_cast<size_t>(chunk)].EnemyInfos[static_cast<size_t>(index)].enemyPosition.Get();
    if (place->transform().Children().empty()) return nullptr;
    return place->transform().Children().front()->Owner().GetComponent<EnemyAI>();
  }
  static MarkerElement& MarkerOf(EnemyAI& unit) { return *unit.healthBehavior.markerElement.Get(); }

  // Owns the records that the chunks, and the spawned units' enemiesData, point to.
  std::deque<game::Enemies> records;
  game::LevelData data;
  std::vector<game::ChunkEnemyPosition> placements;
  game::CinematicController* cinematics = nullptr;
  engine::Camera* camera = nullptr;
  // What the controller reported of its cutscenes and waves, in order.
  std::vector<std::string> reports;
  engine::SubscriptionId cutsceneId, waveId;
};

// Two counted soldiers in the first chunk and one in the second.
class LevelStartTest : public LevelControllerTest {
protected:
  // No unit dies in these tests, so two units mean that the first chunk spawned exactly once. A
  // second spawn would bring in chunk 1 and make three.
  LevelStartTest() {
    Enemy(0, EnemyType::Soldier, 0, true, 1, {-3.0f, 0.0f, 0.0f});
    Enemy(0, EnemyType::Soldier, 1, true, 2, {3.0f, 0.0f, 0.0f});
    Enemy(1, EnemyType::Soldier, 0, true, 3, {0.0f, 0.0f, 6.0f});
  }
};

TEST_F(LevelStartTest, WithoutCinematicsTheFirstChunkSpawnsHalfASecondAfterTheStart) {
  LevelController& level = MakeController();
  StepSeconds(0.4);
  EXPECT_EQ(Units(), 0u);
  StepSeconds(0.2);
  EXPECT_EQ(Units(), 2u);
  // The index names the chunk to spawn next, so it is 1 once chunk 0 is out.
  EXPECT_EQ(level.currentChunkIndex, 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LevelStartTest, ATwelveSecondStartingCutSceneSpawnsTheFirstChunkWhenItEnds) {
  GameObject& cutscene = AddCutscene(TriggerState::Start, 12.0f);
  LevelController& level = MakeController();
  StepSeconds(0.6);  // the cutscene began 0.5 s after the start
  EXPECT_TRUE(cutscene.activeSelf());
  EXPECT_TRUE(cutscene.GetComponent<engine::PlayableDirector>()->IsPlaying());
  EXPECT_FALSE(camera->orthographic);
  StepSeconds(11.8);  // 12.4 s
  EXPECT_EQ(Units(), 0u);
  StepSeconds(0.3);
  EXPECT_EQ(Units(), 2u);
  EXPECT_EQ(level.currentChunkIndex, 1);
  EXPECT_TRUE(camera->orthographic);  // the drone's view is back
  // The end is reported before the wave, so a listener hears that the cutscene is over before any
  // unit is announced.
  const std::vector<std::string> played{"Cutscene0 start", "Cutscene0 end", "wave 0: 2 units, 2 counted"};
  EXPECT_EQ(reports, played);
  // Skipping a cutscene that has run its length only puts it away.
  level.SkipCutScene();
  EXPECT_FALSE(cutscene.activeSelf());
  EXPECT_EQ(Units(), 2u);
  EXPECT_EQ(level.currentChunkIndex, 1);
  // The unchanged list shows that the late skip reported neither a skip nor another wave.
  EXPECT_EQ(reports, played);
}

TEST_F(LevelStartTest, ASkipAtThreeSecondsSpawnsAtOnceAndNothingMoreWhenTheCutSceneWouldEnd) {
  GameObject& cutscene = AddCutscene(TriggerState::Start, 12.0f);
  // Active from the beginning, so the check after the skip can show that the checkpoint object was
  // left on.
  GameObject& checkpoint = AddCutscene(TriggerState::Checkpoint, 5.0f, true);
  LevelController& level = MakeController();
  StepSeconds(3.0);
  EXPECT_EQ(Units(), 0u);
  EXPECT_FALSE(camera->orthographic);
  level.SkipCutScene();
  EXPECT_TRUE(camera->orthographic);
  EXPECT_EQ(Units(), 2u);
  EXPECT_FALSE(cutscene.activeSelf());
  EXPECT_TRUE(checkpoint.activeSelf());  // a checkpoint cutscene is not skipped
  EXPECT_TRUE(level.isSkipedCutScene);
  // This reaches 13 s, past the 12.5 s at which the cutscene would have ended. A spawn still
  // pending from its start would show here as a third unit and an index of 2.
  StepSeconds(10.0);
  EXPECT_EQ(Units(), 2u);
  EXPECT_EQ(level.currentChunkIndex, 1);
  // A skipped cutscene never reports its end.
  EXPECT_EQ(reports, (std::vector<std::string>{"Cutscene0 start", "Cutscene0 skip", "wave 0: 2 units, 2 counted"}));
}

// Only the first entry of the list decides how the level opens. Here it is an End cutscene, so the
// wave comes after the usual half second and the cutscene stays off.
TEST_F(LevelStartTest, AFirstCutSceneThatIsNotAStartOneSpawnsAtOnce) {
  GameObject& ending = AddCutscene(TriggerState::End, 12.0f);
  MakeController();
  StepSeconds(0.6);
  EXPECT_EQ(Units(), 2u);
  EXPECT_FALSE(ending.activeSelf());
}

TEST_F(LevelStartTest, TheEndingCutScenePlaysTheFirstEndOneAndRunsGameWinWhenItEnds) {
  AddCutscene(TriggerState::Start, 1.0f);
  GameObject& ending = AddCutscene(TriggerState::End, 4.0f);
  GameObject& later = AddCutscene(TriggerState::End, 4.0f);
  LevelController& level = MakeController();
  // The one-second start cutscene runs from 0.5 s to 1.5 s, so it is over and the first wave is
  // out before the ending is asked for.
  StepSeconds(2.0);
  // Set by hand so that the check below can only pass if the ending cutscene itself changes the
  // camera.
  camera->orthographic = true;
  level.CheckForEndingCutScene();
  EXPECT_TRUE(ending.activeSelf());
  EXPECT_FALSE(later.activeSelf());
  EXPECT_FALSE(camera->orthographic);
  // The index counts all cutscenes, not just the End ones: the Start one is 0, so the first End
  // one is 1.
  EXPECT_EQ(level._currentEndingCutSceneIndex, 1);
  EXPECT_TRUE(level.IsInvoking("GameWin"));
  // The two waits total 3.9 s and 4.1 s, on either side of the four-second cutscene, so GameWin is
  // seen pending just before the end and gone just after it.
  StepSeconds(3.9);
  EXPECT_TRUE(level.IsInvoking("GameWin"));
  StepSeconds(0.2);
  EXPECT_FALSE(level.IsInvoking("GameWin"));
  EXPECT_EQ(reports.back(), "Cutscene1 end");
  reports.clear();
  level.SkipCutScene();
  EXPECT_FALSE(ending.activeSelf());
  EXPECT_EQ(level.currentChunkIndex, 1);  // skipping an ending cutscene spawns nothing
}

TEST_F(LevelStartTest, AnEndingCutSceneSkippedWhilePlayingReportsNoEnd) {
  GameObject& ending = AddCutscene(TriggerState::End, 4.0f);
  LevelController& level = MakeController();
  StepSeconds(0.6);
  // Drops the report of the first wave, which spawned at about 0.5 s, so that only the ending's
  // own reports are compared.
  reports.clear();
  level.CheckForEndingCutScene();
  StepSeconds(1.0);
  level.SkipCutScene();
  EXPECT_FALSE(ending.activeSelf());
  // Five seconds after its start, the four-second cutscene would have ended, so an end left
  // pending by the skip would have been reported by now.
  StepSeconds(4.0);
  EXPECT_EQ(reports, (std::vector<std::string>{"Cutscene0 start", "Cutscene0 skip"}));
}

// The level data can outlive a run, so objectives from the last one must be gone as soon as the
// controller wakes, before any step.
TEST_F(LevelStartTest, CreationEmptiesTheObjectiveListOfAnEarlierRun) {
  data._ObjectiveEnemieses.push_back({{true}, 1});
  MakeController();
  EXPECT_TRUE(data._ObjectiveEnemieses.empty());
}

TEST_F(LevelControllerTest, TheTemplateFollowsTheRecord) {
  struct Case {
    const char* label;
    EnemyType type;
    int soldierType;
    const char* created;  // nullptr: nothing
  };
  const Case cases[] = {
      {"rifle soldier", EnemyType::Soldier, 0, "SoldierRifle"},
      {"rocket soldier", EnemyType::Soldier, 1, "SoldierRpg"},
      {"soldier of type 2", EnemyType::Soldier, 2, nullptr},
      {"truck", EnemyType::Truck, 0, "TruckUnit"},
      {"tank", EnemyType::Tank, 0, nullptr},
      {"suv", EnemyType::SUV, 0, nullptr},
  };
  // The size is read before Enemy adds its record, so the placements stand at x = 0, 4, 8 and so
  // on. The units do not count, which does no harm here because there is no later chunk to follow.
  for (const Case& c : cases)
    Enemy(0, c.type, c.soldierType, false, 0, {4.0f * static_cast<float>(records.size()), 0.0f, 0.0f});
  LevelController& level = MakeController();
  // Called directly, so the test need not wait for the half second after the start.
  level.ChunkSpawner(0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].label);
    EnemyAI* unit = UnitAt(0, static_cast<int>(i));
    if (cases[i].created == nullptr) {
      EXPECT_EQ(unit, nullptr);
    } else {
      ASSERT_NE(unit, nullptr);
      EXPECT_EQ(unit->gameObject().name, cases[i].created);
    }
  }
  // Two soldiers and the truck are created. The soldier of type 2 is left out silently, so the two
  // errors below come from the tank and the SUV alone.
  EXPECT_EQ(Units(), 3u);
  // This manager holds no vehicle templates (the vehicle tests give it some).
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "EnemyManager has no tankEnemy template; chunk 0, enemy 4 is not created"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "EnemyManager has no suvEnemy template; chunk 0, enemy 5 is not created"));
}

TEST_F(LevelControllerTest, TheRecordsSettingsGoToTheSoldierUnderItsPlacement) {
  game::Enemies& r = Enemy(0, EnemyType::Soldier, 1, true, 17, {5.0f, 0.0f, -4.0f});
  r.StartState = CustomStartState::Sit;
  r.HitState = game::CustomHitState::RunAndRun;
  r.AfterHitState = game::CustomAfterHitState::Patrolling;
  r.WeaponType = game::WeaponType::RocketLauncher;
  r.isFriendlyAI = true;
  r.RpgAttackDelay = 7.5f;
  r.Health = 300;
  r.ActionCam = true;
  r.aiSensorRange = 42.0f;
  r.killPower = 3.5f;
  // The record is filled in before the spawn because its values are passed to the unit when it is
  // created.
  LevelController& level = MakeController();
  level.ChunkSpawner(0);

  EnemyAI* unit = UnitAt(0, 0);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->customState, CustomStartState::Sit);
  EXPECT_EQ(unit->customHitState, game::CustomHitState::RunAndRun);
  EXPECT_EQ(unit->customAfterHitState, game::CustomAfterHitState::Patrolling);
  EXPECT_EQ(unit->WeaponType, game::WeaponType::RocketLauncher);
  EXPECT_EQ(unit->soldierType, EnemySoldierType::RpgSoldier);
  EXPECT_EQ(unit->healthBehavior.maxHealth, 300.0f);
  EXPECT_TRUE(unit->Countable);
  EXPECT_TRUE(unit->PriorityActionCam);
  EXPECT_EQ(unit->EnemyID, 17);
  EXPECT_TRUE(unit->IsFriendlyAI);
  EXPECT_EQ(unit->shootBehavior.attckDelay, 7.5f);
  EXPECT_EQ(unit->sensorRange, 42.0f);
  EXPECT_EQ(unit->shootBehavior.damage, 3.5f);
  // The unit refers to the very record in the level data, not to a copy, so that record must live
  // as long as the unit does.
  EXPECT_EQ(unit->enemiesData.Get(), &r);
  // The position is compared in world space. The unit is a child of the placement, so adding the
  // placement's offset a second time would put it at the wrong spot.
  const engine::Transform& place = placements[0].EnemyInfos[0].enemyPosition->transform();
  EXPECT_TRUE(Near(unit->transform().Position(), place.Position(), 1e-4f));
  EXPECT_TRUE(Near(unit->transform().Rotation(), place.Rotation(), 1e-4f));
  ASSERT_EQ(manager().enemies.size(), 1u);
  EXPECT_EQ(manager().enemies[0].Get(), unit);
  Step();  // the soldier starts with its health full
  EXPECT_EQ(unit->healthBehavior.currentHealth, 300.0f);
}

TEST_F(LevelControllerTest, TheStartStateDecidesWhichRouteTheWaypointsBecome) {
  GameObject& route = WayPoints(3);
  // The list must follow the order of the enum, since the trace below looks up the name by
  // position in this array.
  const CustomStartState states[] = {
      CustomStartState::Idle,         CustomStartState::Patrolling, CustomStartState::RunAndIdle,
      CustomStartState::RunAndShoot,  CustomStartState::RunAndRun,  CustomStartState::RunAndSalute,
      CustomStartState::Sit,          CustomStartState::Shoot,      CustomStartState::ChaseEnemy,
      CustomStartState::FollowPlayer,
  };
  for (CustomStartState state : states) {
    // The patrolling soldier is a rocket soldier, as the waves have them.
    const int soldierType = state == CustomStartState::Patrolling ? 1 : 0;
    Enemy(0, EnemyType::Soldier, soldierType, false, 0, {2.5f * static_cast<float>(records.size()), 0.0f, 0.0f}, &route)
        .StartState = state;
  }
  // A patrolling soldier without a route: the missing object must give an empty path and not stop
  // the spawn.
  Enemy(0, EnemyType::Soldier, 0, false, 0, {0.0f, 0.0f, -8.0f}).StartState = CustomStartState::Patrolling;
  MakeController().ChunkSpawner(0);

  // The route's own child objects are the expected path. The soldiers share these points, as the
  // comparison is by object and not by position.
  std::vector<engine::Ref<GameObject>> points;
  for (engine::Transform* child : route.transform().Children()) points.emplace_back(&child->Owner());
  for (size_t i = 0; i < std::size(states); ++i) {
    SCOPED_TRACE(engine::EnumNames<CustomStartState>::names[i]);
    EnemyAI* unit = UnitAt(0, static_cast<int>(i));
    ASSERT_NE(unit, nullptr);
    const int state = static_cast<int>(states[i]);
    const bool patrols = states[i] == CustomStartState::Patrolling;
    // Relies on the enum's values: 2 to 5 are the four run states, from RunAndIdle to
    // RunAndSalute. A state inserted among them would need this range changed.
    const bool runs = state >= 2 && state <= 5;
    EXPECT_EQ(unit->patrolBehaviour.patrolPath.size(), patrols ? 3u : 0u);
    EXPECT_EQ(unit->runBehavior.runPath.size(), runs ? 3u : 0u);
    // For a state that neither patrols nor runs this picks the run path, already checked to be
    // empty, so the loop has nothing to compare.
    const auto& path = patrols ? unit->patrolBehaviour.patrolPath : unit->runBehavior.runPath;
    for (size_t p = 0; p < path.size(); ++p) EXPECT_EQ(path[p].Get(), points[p].Get());
  }
  // Index 1 is the patrolling entry, the one given soldier type 1 above.
  EnemyAI* rocket = UnitAt(0, 1);
  EXPECT_EQ(rocket->gameObject().name, "SoldierRpg");
  EXPECT_TRUE(UnitAt(0, static_cast<int>(std::size(states)))->patrolBehaviour.patrolPath.empty());  // no wayPoints
}

TEST_F(LevelControllerTest, MarkersComeOnAfterHalfASecondAndFriendlySoldiersAreTintedLightBlue) {
  Enemy(0, EnemyType::Soldier, 0, false, 0, {-4.0f, 0.0f, 0.0f});
  Enemy(0, EnemyType::Soldier, 1, false, 0, {0.0f, 0.0f, 0.0f}).isFriendlyAI = true;
  Enemy(0, EnemyType::Truck, 0, false, 0, {4.0f, 0.0f, 0.0f}).isFriendlyAI = true;
  MakeController().ChunkSpawner(0);
  EnemyAI& enemy = *UnitAt(0, 0);
  EnemyAI& friendly = *UnitAt(0, 1);
  EnemyAI& truck = *UnitAt(0, 2);
  // Each copy has its own marker.
  EXPECT_NE(&MarkerOf(enemy), &MarkerOf(friendly));
  // The marker's parent is the unit itself, so the copy's reference was moved to its own child.
  EXPECT_EQ(&MarkerOf(enemy).gameObject().transform().Parent()->Owner(), &enemy.gameObject());

  // Checks at 0.44 s and 0.54 s bracket the half second after which the markers come on.
  StepSeconds(0.44);
  EXPECT_FALSE(MarkerOf(friendly).onScreenIcon.enabled);
  StepSeconds(0.1);
  for (EnemyAI* unit : {&enemy, &friendly, &truck}) {
    const MarkerElement& m = MarkerOf(*unit);
    EXPECT_TRUE(m.onScreenIcon.enabled && m.compassIcon.enabled && m.offScreenIcon.enabled && m.offScreenArrow.enabled);
    // The off-screen icon keeps its authored sprite and tint for all three units, even the
    // friendly ones; only the on-screen and compass icons may change.
    EXPECT_EQ(m.offScreenIcon.sprite, kAuthoredSprite);
    EXPECT_TRUE(Near(m.offScreenIcon.tint, kAuthoredTint));
  }
  // An enemy soldier takes the drone's sprite but keeps its authored tint. A friendly one takes
  // both the sprite and the light blue.
  EXPECT_EQ(MarkerOf(enemy).onScreenIcon.sprite, kDroneSprite);
  EXPECT_EQ(MarkerOf(enemy).compassIcon.sprite, kDroneSprite);
  EXPECT_TRUE(Near(MarkerOf(enemy).onScreenIcon.tint, kAuthoredTint));
  EXPECT_EQ(MarkerOf(friendly).onScreenIcon.sprite, kDroneSprite);
  EXPECT_TRUE(Near(MarkerOf(friendly).onScreenIcon.tint, kFriendlyTint));
  EXPECT_TRUE(Near(MarkerOf(friendly).compassIcon.tint, kFriendlyTint));
  // A friendly truck keeps its authored marker.
  EXPECT_EQ(MarkerOf(truck).onScreenIcon.sprite, kAuthoredSprite);
  EXPECT_TRUE(Near(MarkerOf(truck).onScreenIcon.tint, kAuthoredTint));
  EXPECT_TRUE(Near(MarkerOf(truck).compassIcon.tint, kAuthoredTint));
}

// Records and placements are paired by index up to the shorter list. Chunk 0 has two records for
// three placements, and chunk 1 has three records for two placements, so each gives two units.
TEST_F(LevelControllerTest, ExtraPlacementsCreateNothingAndExtraRecordsAreIgnored) {
  Enemy(0, EnemyType::Soldier, 0, true, 1, {-4.0f, 0.0f, 0.0f});
  Enemy(0, EnemyType::Soldier, 0, true, 2, {0.0f, 0.0f, 0.0f});
  Placement(0, {4.0f, 0.0f, 0.0f});
  Enemy(1, EnemyType::Soldier, 1, true, 3, {-4.0f, 0.0f, 8.0f});
  Enemy(1, EnemyType::Soldier, 1, true, 4, {0.0f, 0.0f, 8.0f});
  Record(1, EnemyType::Soldier, 1, true, 5);
  LevelController& level = MakeController();
  level.ChunkSpawner(0);
  EXPECT_EQ(Units(), 2u);
  EXPECT_EQ(UnitAt(0, 2), nullptr);
  // The same argument now brings out chunk 1: the chunk is chosen by the controller's own index
  // and not by the value passed in.
  level.ChunkSpawner(0);
  EXPECT_EQ(Units(), 4u);
  // The last unit has id 4, so record 5, which has no placement, was passed over.
  EXPECT_EQ(manager().enemies.back()->EnemyID, 4);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Chunk 0: two counted soldiers and one that does not count; chunk 1: one counted soldier.
class ChunkAdvanceTest : public LevelControllerTest {
protected:
  // The two radii differ, so the recorded list shows which chunk's value was sent, and in which
  // order.
  ChunkAdvanceTest() {
    Enemy(0, EnemyType::Soldier, 0, true, 1, {-4.0f, 0.0f, 0.0f});
    Enemy(0, EnemyType::Soldier, 0, true, 2, {0.0f, 0.0f, 0.0f});
    Enemy(0, EnemyType::Soldier, 0, false, 3, {4.0f, 0.0f, 0.0f});
    Enemy(1, EnemyType::Soldier, 1, true, 4, {0.0f, 0.0f, 8.0f});
    data.chunk[0].DroneClampCameraRadius = 35.0f;
    data.chunk[1].DroneClampCameraRadius = 50.0f;
    clampId = LevelController::SetPlayerDroneClampCamera.Subscribe([this](float radius) { radii.push_back(radius); });
  }
  ~ChunkAdvanceTest() override { LevelController::SetPlayerDroneClampCamera.Unsubscribe(clampId); }

  // Raises the death event by itself, without killing a unit, so Units() never drops and any
  // change in it comes from a spawn.
  static void Died(int id, bool countable) { game::EnemyManager::CheckPrioritykillDelegates.Raise(id, countable); }

  std::vector<float> radii;
  engine::SubscriptionId clampId;
};

TEST_F(ChunkAdvanceTest, TheNextChunkSpawnsOnTheLastCountedDeathOfTheCurrentOne) {
  LevelController& level = MakeController();
  StepSeconds(0.6);
  ASSERT_EQ(Units(), 3u);
  // The camera's clamp radius is sent when its chunk spawns, once per chunk.
  EXPECT_EQ(radii, std::vector<float>{35.0f});
  Died(1, true);
  Died(3, false);  // does not count
  Died(9, true);   // not a unit of this chunk
  Died(2, false);  // reported as not counting
  EXPECT_EQ(Units(), 3u);
  // Of the four reports only the first counts: it names a counted unit of this chunk and is
  // flagged as counting. Both are needed, since id 2 reported as not counting leaves the total at
  // 1.
  EXPECT_EQ(level.killIndex, 1);
  // The second of two counted deaths completes the wave. Chunk 1 spawns within the same call, with
  // no step in between, and the kill count goes back to 0 for it.
  Died(2, true);
  EXPECT_EQ(Units(), 4u);
  EXPECT_EQ(level.currentChunkIndex, 2);
  EXPECT_EQ(level.killIndex, 0);
  EXPECT_EQ(radii, (std::vector<float>{35.0f, 50.0f}));
  EXPECT_EQ(UnitAt(1, 0)->EnemyID, 4);
  EXPECT_EQ(reports, (std::vector<std::string>{"wave 0: 3 units, 2 counted", "wave 1: 1 units, 1 counted"}));

  Died(4, true);  // the last chunk ends the waves
  // With two chunks, 2 is already past the end, and clearing the last wave does not move the index
  // further.
  EXPECT_EQ(level.currentChunkIndex, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "the last wave is cleared"));
  level.ChunkSpawner(0);  // past the last chunk only the index moves
  EXPECT_EQ(level.currentChunkIndex, 3);
  EXPECT_EQ(Units(), 4u);
}

TEST_F(ChunkAdvanceTest, AChunkWithoutCountedUnitsIsFollowedByTheNextAtOnce) {
  // The third record never counted, so the chunk now has no death to wait for. One call must
  // therefore give 3 + 1 units, or the level would stand still here.
  records[0].Countable = false;
  records[1].Countable = false;
  MakeController().ChunkSpawner(0);
  EXPECT_EQ(Units(), 4u);
}

TEST_F(ChunkAdvanceTest, ADisabledControllerHearsNoDeaths) {
  LevelController& level = MakeController();
  level.ChunkSpawner(0);
  level.enabled(false);
  // These are the two deaths that would bring chunk 1 and a fourth unit if the controller were
  // still listening.
  Died(1, true);
  Died(2, true);
  EXPECT_EQ(Units(), 3u);
  EXPECT_EQ(level.currentChunkIndex, 1);
}

}  // namespace
