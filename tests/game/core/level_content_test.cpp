// The game's content files: they validate (the game's own rules included), and the level table in them sets up the
// drone and tank levels.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/content/content_scene_source.h"
#include "engine/content/validate_content.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "game/core/application_controller.h"
#include "game/core/data_controller.h"
#include "game/core/enemy_manager.h"
#include "game/core/level_controller.h"
#include "game/core/level_data.h"
#include "game/core/level_manager.h"
#include "game/core/scene_references.h"
#include "game/enemies/drone_enemy_ai.h"
#include "game/enemies/enemy_ai.h"
#include "game/game_content_rules.h"
#include "tests/game/core/game_content.h"
#include "tests/game/game_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::GameObject;
using testing_support::Near;

// Counts the object itself and all its descendants, so an object without children gives 1.
int CountTree(const GameObject& o) {
  int n = 1;
  for (const engine::Transform* child : o.transform().Children()) n += CountTree(child->Owner());
  return n;
}

// Runs the game's real content files in the test world, with physics and navigation, so a change
// to the content can fail these tests without any change to the code.
class LevelContentTest : public testing_support::GameFixture {
protected:
  LevelContentTest() { source.Install(world); }

  // The intro plays 0.5 s after the start; a skip brings the first wave at once.
  void SkipIntro() {
    // Lies just past the 0.5 s at which the intro begins, so there is an intro to skip.
    StepSeconds(0.6);
    // A failed ASSERT leaves just this helper, not the test that called it. The caller's own
    // checks on the enemies then fail as well.
    ASSERT_NE(game::LevelController::Instance(), nullptr);
    game::LevelController::Instance()->SkipCutScene();
  }

  // Must be declared before source, which is built from it: members are initialised in the order
  // of their declaration.
  engine::ContentLibrary library{testing_support::GameContentRoot()};
  engine::ContentSceneSource source{library};
  // The systems a level runs on, as in the game.
  engine::PhysicsSystem physics{world};
  engine::NavigationSystem navigation{world};
};

TEST_F(LevelContentTest, EveryFileValidates) {
  for (const engine::ContentError& e :
       engine::ValidateContent(testing_support::GameContentRoot(), game::GameContentRules())) {
    // Warnings fail the test as well as errors, since the flag is not looked at. The loop goes on
    // after a failure, so one run lists all the faults.
    ADD_FAILURE() << e.ToString();
  }
  EXPECT_EQ(library.BuildOrder(),
            (std::vector<std::string>{"Splash", "Mainmenu", "Gameplay", "TankController", "ArtilleryController",
                                      "DroneController", "TruckController"}));
}

TEST_F(LevelContentTest, DroneLevelZeroFlysTheSceneDroneOverTwoWavesOfFiveSoldiers) {
  Play(game::Modes::Drone, 0);
  ASSERT_NE(world.GetSceneByName("DroneController"), nullptr);
  GameObject* drone = world.Find("Drone");
  ASSERT_NE(drone, nullptr);
  // The level flies the drone that stands in the scene, and the next line makes sure that no
  // second player was created beside it.
  EXPECT_EQ(Player(), drone);
  EXPECT_EQ(Tagged("Player").size(), 1u);
  EXPECT_TRUE(Near(drone->transform().Position(), engine::Vec3(0.0f, 60.0f, -45.0f), 1e-3f));
  EXPECT_TRUE(Tagged("Enemy").empty());  // the table places none: the waves bring them

  SkipIntro();
  const std::vector<GameObject*> soldiers = Tagged("Enemy");
  ASSERT_EQ(soldiers.size(), 3u);
  for (const GameObject* soldier : soldiers) {
    EXPECT_EQ(soldier->layer, 15);
    // A lower bound on the size of the hierarchy: a soldier that came without its nested parts
    // would fall below it.
    EXPECT_GE(CountTree(*soldier), 20);
    // Two steps up from the soldier is the wave, as in the path Wave1/Sentry/SoldierRifle: the
    // unit hangs below its position marker, and that one below Wave1.
    EXPECT_EQ(soldier->transform().Parent()->Parent()->Owner().name, "Wave1");
  }
  const auto* sentry = world.Find("Wave1/Sentry/SoldierRifle")->GetComponent<game::EnemyAI>();
  EXPECT_EQ(sentry->patrolBehaviour.patrolPath.size(), 3u);

  // The kills that win the level are the counted units of both waves.
  const game::Levels* level = game::LevelManager::instance()->FindLevel(3, 0);
  const game::LevelData* data = game::LevelController::Instance()->_LevelData.Get();
  ASSERT_NE(data, nullptr);
  // Adds up the countable records of both waves, not just the three soldiers that are in the scene
  // by now.
  size_t counted = 0;
  for (const game::LevelChunk& chunk : data->chunk) {
    for (const auto& record : chunk.enemies) counted += record->Countable ? 1 : 0;
  }
  EXPECT_EQ(counted, 5u);
  // The length of enemiesPrefabs is the kill target, so it must equal the counted units or the win
  // would not fall together with the end of the waves.
  EXPECT_EQ(level->enemiesPrefabs.size(), counted);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Each drone level: its layout scene comes with the drone's, its first wave spawns, its kill target is the
// number of counted units its waves create, its buildings and cover are walls in the soldiers' mesh, and
// every unit starts and walks where its mesh reaches.
class DroneLevelTest : public LevelContentTest, public testing::WithParamInterface<int> {
protected:
  // Whether the mesh of `agentType` reaches within `reach` of `point` on the ground.
  bool OnMesh(engine::Vec3 point, float reach, std::string_view agentType) {
    // The nearest mesh point within reach may lie at another height, such as on top of something.
    // The second check turns it down: with a reach of 1.5, a point 0.6 above the wanted one is
    // found but does not count.
    const std::optional<engine::Vec3> near = navigation.SamplePosition(point, reach, agentType);
    return near.has_value() && std::abs(near->y - point.y) < 0.5f;
  }
};

TEST_P(DroneLevelTest, SetsUpItsLayoutWavesTargetAndObstacles) {
  const int n = GetParam();
  Play(game::Modes::Drone, n);
  ASSERT_NE(world.GetSceneByName("DroneController"), nullptr);
  // Levels count from 0 and layout scenes from 1, so level 0 brings DroneLevel1.
  ASSERT_NE(world.GetSceneByName("DroneLevel" + std::to_string(n + 1)), nullptr);
  // Level 0 has its intro skipped to bring the first wave. For the other levels, 0.6 s of play is
  // enough for enemies to be there.
  if (n == 0) {
    SkipIntro();
  } else {
    StepSeconds(0.6);
  }
  EXPECT_FALSE(Tagged("Enemy").empty());

  const game::LevelController* controller = game::LevelController::Instance();
  const game::EnemyManager* manager = game::EnemyManager::instance();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(manager, nullptr);
  const game::LevelData* data = controller->_LevelData.Get();
  ASSERT_NE(data, nullptr);
  // Chunks and their positions are parallel lists read with the same index. The sizes are asserted
  // here and again per chunk, so that the loops cannot run past the shorter list.
  ASSERT_EQ(data->chunk.size(), controller->ChunkEnemyPositions.size());
  size_t counted = 0;
  for (size_t c = 0; c < data->chunk.size(); ++c) {
    const auto& records = data->chunk[c].enemies;
    const auto& placements = controller->ChunkEnemyPositions[c].EnemyInfos;
    ASSERT_EQ(records.size(), placements.size()) << "chunk " << c;
    for (size_t i = 0; i < records.size(); ++i) {
      const game::Enemies& record = *records[i];
      // Asks the manager for the template that belongs to the record, so a field left empty in the
      // scene is caught here even for waves that have not spawned yet.
      const engine::GameObject* unit = manager->TemplateFor(record).field->Get();
      ASSERT_NE(unit, nullptr) << record.id;
      ASSERT_TRUE(game::EnemyManager::IsUnit(*unit)) << record.id;
      counted += record.Countable ? 1 : 0;
      // Such a wave would wait for a unit of the player's own side to die.
      EXPECT_FALSE(record.Countable && record.isFriendlyAI) << record.id;
      // IsUnit has just been asserted, so a unit without EnemyAI can only be a vehicle.
      const bool vehicle = unit->GetComponent<game::EnemyAI>() == nullptr;
      const std::string_view agentType = vehicle ? "Vehicle" : "";
      // Vehicles may start or turn up to 1.5 from their mesh, soldiers up to 0.5.
      const float reach = vehicle ? 1.5f : 0.5f;
      // Holds the spawn point and, if the record has a route, each of the route's child points.
      // Without a route, the spawn point alone is checked.
      std::vector<const engine::GameObject*> points{placements[i].enemyPosition.Get()};
      if (const engine::GameObject* route = placements[i].wayPoints.Get()) {
        for (const engine::Transform* p : route->transform().Children()) points.push_back(&p->Owner());
      }
      for (const engine::GameObject* p : points) {
        EXPECT_TRUE(OnMesh(p->transform().Position(), reach, agentType))
            << p->name << " of chunk " << c << ", unit " << i;
      }
    }
  }
  // The drone-level soldiers placed in the scene walk the same mesh.
  std::vector<game::DroneEnemyAI*> placed;
  world.FindObjectsOfType(placed);
  for (const game::DroneEnemyAI* soldier : placed) {
    EXPECT_TRUE(OnMesh(soldier->transform().Position(), 0.5f, "")) << soldier->gameObject().name;
  }
  const game::Levels* level = game::LevelManager::instance()->FindLevel(3, n);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->enemiesPrefabs.size(), counted);

  const engine::GameObject* geometry = world.Find("Geometry");
  ASSERT_NE(geometry, nullptr);
  std::vector<engine::BoxCollider*> boxes;
  geometry->GetComponentsInChildren(boxes);
  int obstacles = 0;
  for (const engine::BoxCollider* box : boxes) {
    // The ground is the surface the mesh lies on, so it is not an obstacle.
    if (box->gameObject().name == "Ground") continue;
    // The middle of each side, on the ground: walls keep agents half a metre off on both sides.
    const engine::Transform& t = box->transform();
    for (const engine::Vec3 side : {engine::kRight, -engine::kRight, engine::kForward, -engine::kForward}) {
      // Half a unit along a local axis is the middle of a face for a box one unit wide, and the
      // transform adds scale and rotation: a box at x = 10 scaled to 4 has its right side at x =
      // 12.
      engine::Vec3 foot = t.TransformPoint(side * 0.5f);
      foot.y = 0.0f;
      // The reach of 0.4 is less than the half metre kept free around a wall, so nothing is found
      // beside a real obstacle. A box the mesh ignores would have mesh at this very point.
      EXPECT_FALSE(OnMesh(foot, 0.4f, "")) << box->gameObject().name << " leaves no gap in the mesh";
    }
    ++obstacles;
  }
  // Without a minimum, a layout with no boxes would pass, since the loop would have nothing to
  // check.
  EXPECT_GE(obstacles, 10);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The end of Range is left out, so this runs levels 0 to 4.
INSTANTIATE_TEST_SUITE_P(Levels, DroneLevelTest, testing::Range(0, 5));

struct ControlTypeCase {
  const char* name;
  game::Modes mode;
  game::ControlType expected;
};

class LevelControlTypeTest : public LevelContentTest, public testing::WithParamInterface<ControlTypeCase> {};

TEST_P(LevelControlTypeTest, TheLevelsControlTypeSceneSetsItsControlType) {
  const ControlTypeCase& c = GetParam();
  // Left over from the level before, as the control type outlives scene changes.
  game::ApplicationController::SelectedControlType =
      c.expected == game::ControlType::Tank ? game::ControlType::Drone : game::ControlType::Tank;
  // The control type was set to a wrong value above, so the check below can pass only if loading
  // the level writes the right one.
  Play(c.mode, 0);
  EXPECT_EQ(game::ApplicationController::SelectedControlType, c.expected);
}

// The last argument names each case after its mode instead of its index. GoogleTest needs these
// names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Modes, LevelControlTypeTest,
                         testing::Values(ControlTypeCase{"Drone", game::Modes::Drone, game::ControlType::Drone},
                                         ControlTypeCase{"Tank", game::Modes::Tank, game::ControlType::Tank},
                                         ControlTypeCase{"Artillery", game::Modes::Artillery,
                                                         game::ControlType::AntiAircraft},
                                         // No truck control type exists: truck levels play under Sniper rules.
                                         ControlTypeCase{"Truck", game::Modes::Truck, game::ControlType::Sniper}),
                         [](const testing::TestParamInfo<ControlTypeCase>& param) { return param.param.name; });

// Near-miss spheres are for sniper bullets; a soldier under Drone rules switches its own off.
bool NearMissEnabled(const GameObject& soldier) {
  // A soldier without the sphere counts as not enabled. The object passed in must have an EnemyAI,
  // as the result is not checked.
  const engine::SphereCollider* nearMiss = soldier.GetComponent<game::EnemyAI>()->_sphereCollider.Get();
  return nearMiss != nullptr && nearMiss->enabled();
}

TEST_F(LevelContentTest, ADroneLevelsSoldiersRunUnderDroneRules) {
  Play(game::Modes::Drone, 0);
  SkipIntro();
  const std::vector<GameObject*> soldiers = Tagged("Enemy");
  // An empty list would let the loop below pass without checking a single soldier.
  ASSERT_FALSE(soldiers.empty());
  for (const GameObject* soldier : soldiers) EXPECT_FALSE(NearMissEnabled(*soldier)) << soldier->name;
}

TEST_F(LevelContentTest, ASandboxWithoutAControlTypeSceneKeepsSniper) {
  world.LoadSceneNow("SoldierRange");
  Step(2);
  // No control-type scene is loaded here, so nothing moves the type away from Sniper, and the
  // sentry keeps its near-miss sphere on.
  EXPECT_EQ(game::ApplicationController::SelectedControlType, game::ControlType::Sniper);
  GameObject* sentry = world.Find("Sentry");
  ASSERT_NE(sentry, nullptr);
  EXPECT_TRUE(NearMissEnabled(*sentry));
}

TEST_F(LevelContentTest, TankLevelZeroCreatesTheSelectedTank) {
  // Must come before Play, since the level picks the tank while it is being set up: item 2 gives
  // PlayerTank2.
  game::DataController::lastSelectedInventoryItem(2);
  Play(game::Modes::Tank, 0);
  ASSERT_NE(Player(), nullptr);
  EXPECT_EQ(Player()->name, "PlayerTank2");
  // The tank level has its enemies right after the start, without waves, unlike drone level 0.
  EXPECT_EQ(Tagged("Enemy").size(), 2u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(LevelContentTest, LoadedLevelDataAllowsEveryWeaponAndNamesItsEnemyRecords) {
  engine::ContentErrors errors;
  engine::Loaded<engine::Asset> loaded = library.LoadAsset("DroneLevel1", world, errors);
  ASSERT_NE(loaded.value, nullptr) << loaded.status.detail;
  // The cast to a reference throws if the asset is of another type, which fails the test. The data
  // stays owned by loaded, so it is valid as long as that is in scope.
  auto& data = dynamic_cast<game::LevelData&>(*loaded.value);
  EXPECT_TRUE(data.CanUseMachineGun);
  EXPECT_TRUE(data.CanUseGriffinMissile);
  EXPECT_TRUE(data.CanUseHomingMissile);
  EXPECT_EQ(data.controlType, game::ControlType::Drone);
  ASSERT_EQ(data.chunk.size(), 2u);
  ASSERT_EQ(data.chunk[0].enemies.size(), 3u);
  ASSERT_EQ(data.chunk[1].enemies.size(), 2u);
  EXPECT_EQ(data.chunk[0].enemies[2]->EnemySoldierType, game::EnemySoldierType::RpgSoldier);
  EXPECT_EQ(data.chunk[0].enemies[0].Get(), data.chunk[1].enemies[0].Get());  // one record serves both waves
  // One entry is put in first, so that the empty list afterwards is the work of DataRecovery.
  data._ObjectiveEnemieses.resize(1);
  data.DataRecovery();
  EXPECT_TRUE(data._ObjectiveEnemieses.empty());
}

}  // namespace
