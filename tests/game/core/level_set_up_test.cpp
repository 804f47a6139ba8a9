/*
 * Plays a gameplay scene and checks what the level set-up puts into it: the control-type scene
 * that is added, the player, and the enemies and friendlies at their positions. A test first edits
 * `shape`, then calls Play; the scene builder reads `shape` while the scene loads, so later edits
 * have no effect on it. The drone and tank scenes supply the player through their SceneReferences,
 * one as an object in the scene and the other as templates to copy. Wrong tables must leave the
 * level running with a logged error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "game/core/application_controller.h"
#include "game/core/data_controller.h"
#include "game/core/level_manager.h"
#include "game/core/scene_references.h"
#include "tests/game/game_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;
using engine::Vec3;
using game::LevelManager;
using game::SceneReferences;
using game::Scenes;
using testing_support::Near;

constexpr const char* kEnemyMismatch = "Enemies prefabs and positions not equal..!";
constexpr const char* kFriendlyMismatch = "Friendlies prefabs and positions are not equal..!";

// What the gameplay scene's table holds for the one level under test.
struct LevelShape {
  Scenes levelScene = Scenes::DroneController;
  bool enemiesInLevel = true;
  int enemyTemplates = 3;
  int enemyPositions = 3;
  bool friendliesInLevel = true;
  int friendlyTemplates = 2;
  int friendlyPositions = 2;
};

// A gameplay scene whose LevelManager lists one level per mode (built from `shape`), and the
// drone and tank control-type scenes with their SceneReferences.
class LevelSetUpTest : public testing_support::GameFixture {
protected:
  LevelSetUpTest() {
    world.SetBuildOrder({"Splash", "Mainmenu", "Gameplay", "TankController", "ArtilleryController", "DroneController",
                         "TruckController"});
    for (int i = 0; i < 3; ++i) {
      GameObject& enemy = world.CreateTemplate("Enemy" + std::to_string(i));
      enemy.SetTag("Enemy");
      // A child on each template lets a test see that the whole tree is copied and not just its
      // root.
      enemy.CreateChild("Body");
      enemyTemplates.emplace_back(&enemy);
      GameObject& tank = world.CreateTemplate("Tank" + std::to_string(i));
      tankTemplates.emplace_back(&tank);
    }
    for (int i = 0; i < 2; ++i) {
      GameObject& friendly = world.CreateTemplate("Friendly" + std::to_string(i));
      friendly.SetTag("FriendlyAI");
      friendlyTemplates.emplace_back(&friendly);
    }
    // The builders run at each load, so one test can change `shape` and play again within a loop.
    scenes.Add("Gameplay", [this](engine::Scene&, engine::World& w) { BuildGameplay(w); });
    scenes.Add("DroneController", [](engine::Scene&, engine::World& w) {
      GameObject& drone = w.CreateObject("Drone");
      drone.SetTag("Player");
      auto& refs = w.CreateObject("SceneReferences").AddComponent<SceneReferences>();
      // The listed player is an object already in the scene, so the drone level can use it as it
      // stands.
      refs.playerPrefabs = {&drone};
    });
    scenes.Add("TankController", [this](engine::Scene&, engine::World& w) {
      auto& refs = w.CreateObject("SceneReferences").AddComponent<SceneReferences>();
      // The tank scene lists templates, which have to be copied, and also holds an authored tank
      // that remains the player when no item can be chosen.
      refs.playerPrefabs = tankTemplates;
      refs.playerMain = &w.CreateObject("AuthoredTank");
    });
  }

  void BuildGameplay(engine::World& w) {
    w.CreateObject("Data").AddComponent<game::DataController>();
    w.CreateObject("App").AddComponent<game::ApplicationController>();
    GameObject& start = w.CreateObject("PlayerStart");
    start.transform().SetPositionAndRotation(kStart, engine::Euler({0.0f, 90.0f, 0.0f}));

    game::Levels level;
    level.levelScene = shape.levelScene;
    level.playerPosition = &start;
    level.enemiesInLevel = shape.enemiesInLevel;
    level.friendliesInLevel = shape.friendliesInLevel;
    level.enemiesPrefabs.assign(enemyTemplates.begin(), enemyTemplates.begin() + shape.enemyTemplates);
    level.friendliesPrefabs.assign(friendlyTemplates.begin(), friendlyTemplates.begin() + shape.friendlyTemplates);
    for (int i = 0; i < shape.enemyPositions; ++i) level.enemyPositions.emplace_back(&Spot(w, "EnemySpot", i));
    for (int i = 0; i < shape.friendlyPositions; ++i) level.friendliesPositions.emplace_back(&Spot(w, "FriendSpot", i));

    auto& manager = w.CreateObject("LevelManager").AddComponent<LevelManager>();
    manager.modesLevels.resize(5);
    // All five modes get the same single level, so level 0 exists in each of them and any higher
    // number lies outside the table.
    for (auto& mode : manager.modesLevels) mode.levels = {level};
  }

  // A position object at (i, 0, 5) turned 30 * i degrees about y.
  static GameObject& Spot(engine::World& w, const std::string& prefix, int i) {
    GameObject& spot = w.CreateObject(prefix + std::to_string(i));
    spot.transform().SetPositionAndRotation(Vec3(static_cast<float>(i), 0.0f, 5.0f),
                                            engine::Euler({0.0f, 30.0f * static_cast<float>(i), 0.0f}));
    return spot;
  }

  // Position and heading are both checked, since the start object is turned 90 degrees and a
  // player that was only moved would face the wrong way.
  void ExpectAtStart(const GameObject& o) {
    EXPECT_TRUE(Near(o.transform().Position(), kStart, 1e-4f)) << o.name;
    EXPECT_NEAR(o.transform().EulerAngles().y, 90.0f, 1e-3f) << o.name;
  }

  static constexpr Vec3 kStart{10.0f, 2.0f, 20.0f};
  LevelShape shape;
  std::vector<Ref<GameObject>> enemyTemplates, friendlyTemplates, tankTemplates;
};

TEST_F(LevelSetUpTest, DroneLevelUsesTheScenePlayerItself) {
  game::DataController::lastSelectedInventoryItem(2);  // has no say in a drone level
  Play(game::Modes::Drone);
  ASSERT_NE(world.GetSceneByName("DroneController"), nullptr);
  EXPECT_EQ(LevelManager::instance()->currentMode, 3);
  GameObject* drone = world.Find("Drone");
  EXPECT_EQ(Player(), drone);
  EXPECT_EQ(Tagged("Player").size(), 1u);  // no copy was made
  ExpectAtStart(*drone);
}

// Gameplay as the level's scene once added a gameplay scene each frame, without end.
TEST_F(LevelSetUpTest, ALevelSceneThatIsNoControlTypeSceneIsRefusedWithOneError) {
  for (Scenes notControl : {Scenes::Gameplay, Scenes::Splash, Scenes::Mainmenu}) {
    const std::string name(game::SceneName(notControl));
    SCOPED_TRACE(name);
    log.Clear();
    shape.levelScene = notControl;
    Play(game::Modes::Drone);
    // Further frames are run because a scene added again on each of them would show up only now,
    // in the list of loaded scenes or as a second error.
    Step(5);
    std::vector<std::string> loaded;
    for (const engine::Scene* scene : world.LoadedScenes()) loaded.push_back(scene->name);
    EXPECT_EQ(loaded, std::vector<std::string>{"Gameplay"});
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LevelManager: level 0 of mode 3 names levelScene " + name +
                                                  ", not a control-type scene; no scene is added"));
  }
}

TEST_F(LevelSetUpTest, TankLevelCopiesTheSelectedInventoryItem) {
  struct Case {
    int item;
    const char* player;
    bool error;
  };
  // Three templates make 0 to 2 the valid items. The values 3 and -1 lie just outside at either
  // end: both are logged and leave the authored tank as the player.
  for (const Case& c : {Case{2, "Tank2", false}, Case{0, "Tank0", false}, Case{3, "AuthoredTank", true},
                        Case{-1, "AuthoredTank", true}}) {
    SCOPED_TRACE(c.item);
    log.Clear();
    shape.levelScene = Scenes::TankController;
    game::DataController::lastSelectedInventoryItem(c.item);
    Play(game::Modes::Tank);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->name, c.player);
    EXPECT_NE(Player()->scene(), nullptr);  // a scene object, never the template itself
    ExpectAtStart(*Player());
    // Compares with the expected flag, so a valid item must also not log this error.
    EXPECT_EQ(log.Contains(LogLevel::Error, "inventory item " + std::to_string(c.item)), c.error);
  }
}

TEST_F(LevelSetUpTest, EnemiesAndFriendliesStandAtTheirPositions) {
  Play(game::Modes::Drone);
  std::vector<GameObject*> enemies = Tagged("Enemy");
  ASSERT_EQ(enemies.size(), 3u);
  for (size_t i = 0; i < enemies.size(); ++i) {
    EXPECT_EQ(enemies[i]->name, "Enemy" + std::to_string(i));
    EXPECT_EQ(enemies[i]->transform().Parent(), nullptr);
    EXPECT_EQ(enemies[i]->transform().ChildCount(), 1);  // the whole tree is copied
    // Position i lies at x = i and is turned 30 * i degrees, so the third enemy must stand at x =
    // 2 facing 60 degrees. This ties each template to the position of the same index.
    EXPECT_NEAR(enemies[i]->transform().Position().x, static_cast<float>(i), 1e-4f);
    EXPECT_NEAR(enemies[i]->transform().EulerAngles().y, 30.0f * static_cast<float>(i), 1e-3f);
  }
  EXPECT_EQ(Tagged("FriendlyAI").size(), 2u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LevelSetUpTest, UnequalListsLogAndCreateNothingOfThatKind) {
  struct Case {
    const char* name;
    int enemyPositions;
    int friendlyPositions;
    size_t enemies;
    size_t friendlies;
    const char* error;
  };
  // Three enemy templates meet two positions in the first case, and two friendly templates meet
  // one in the second. The kind with matching lists is still placed in full.
  for (const Case& c :
       {Case{"enemies", 2, 2, 0, 2, kEnemyMismatch}, Case{"friendlies", 3, 1, 3, 0, kFriendlyMismatch}}) {
    SCOPED_TRACE(c.name);
    log.Clear();
    shape.enemyPositions = c.enemyPositions;
    shape.friendlyPositions = c.friendlyPositions;
    Play(game::Modes::Drone);
    EXPECT_EQ(Tagged("Enemy").size(), c.enemies);
    EXPECT_EQ(Tagged("FriendlyAI").size(), c.friendlies);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(Player(), world.Find("Drone"));  // the level still runs
  }
}

TEST_F(LevelSetUpTest, ListedTemplatesStayUnplacedWhenTheLevelHasNone) {
  shape.enemiesInLevel = false;
  shape.friendliesInLevel = false;
  // Three templates against no positions would log the mismatch if the flag were not tested before
  // the lists.
  shape.enemyPositions = 0;  // unequal lists are not even looked at
  Play(game::Modes::Drone);
  EXPECT_TRUE(Tagged("Enemy").empty());
  EXPECT_TRUE(Tagged("FriendlyAI").empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LevelSetUpTest, AMissingControlTypeSceneLeavesTheGameplaySceneRunning) {
  struct Case {
    const char* name;
    int level;
    std::vector<std::string> buildOrder;
    int errors;  // the world's line for a build index it does not have
  };
  // Level 4 is not in the one-level table, so no scene is asked for and nothing is logged. In the
  // second case the scene is asked for, but the shortened build order has no such index, and the
  // world logs one error.
  for (const Case& c : {Case{"level outside the table", 4, world.BuildOrder(), 0},
                        Case{"scene outside the build order", 0, {"Splash", "Mainmenu", "Gameplay"}, 1}}) {
    SCOPED_TRACE(c.name);
    log.Clear();
    world.SetBuildOrder(c.buildOrder);
    Play(game::Modes::Drone, c.level);
    EXPECT_EQ(world.LoadedScenes().size(), 1u);
    EXPECT_EQ(world.GetSceneByName("DroneController"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
    // Runs on for a few frames, as the gameplay scene has to keep going without a control-type
    // scene beside it.
    Step(5);
  }
}

TEST_F(LevelSetUpTest, WithoutALevelManagerTheScenePlayerStaysAndNothingIsPlaced) {
  // Loaded directly and not through Play, so there is no gameplay scene and no LevelManager to
  // choose an item or place anyone.
  world.LoadSceneNow("TankController");
  Step(2);
  EXPECT_EQ(Player(), world.Find("AuthoredTank"));
  EXPECT_EQ(SceneReferences::instance()->levelManager.Get(), nullptr);
  EXPECT_TRUE(Tagged("Enemy").empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
