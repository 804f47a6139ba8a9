/*
 * Checks that one scene controller outlives scene changes, although the builder of each scene
 * registered here creates another.
 */
#include "game/core/scene_mngmt_controller.h"

#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

namespace {

using game::SceneMngmtController;

class SceneMngmtControllerTest : public testing_support::GameFixture {
protected:
  SceneMngmtControllerTest() {
    world.SetBuildOrder({"Splash", "Mainmenu", "Gameplay"});
    for (const char* name : {"Mainmenu", "Gameplay"}) {
      scenes.Add(name, [](engine::Scene&, engine::World& w) {
        w.CreateObject("SceneManager").AddComponent<SceneMngmtController>();
      });
    }
  }

  int Count() {
    std::vector<SceneMngmtController*> found;
    world.FindObjectsOfType(found);
    return static_cast<int>(found.size());
  }
};

TEST_F(SceneMngmtControllerTest, TheFirstSurvivesAndLaterCopiesGo) {
  world.LoadSceneNow("Gameplay");
  SceneMngmtController* first = SceneMngmtController::instance();
  ASSERT_NE(first, nullptr);
  first->LoadScene(game::Scenes::Mainmenu);
  Step();
  // The second load goes through the same pointer, so the first controller must have survived the
  // switch to Mainmenu. Returning to Gameplay builds a further copy, which must be gone when
  // Count() runs.
  first->LoadScene(game::Scenes::Gameplay);
  Step(2);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(SceneMngmtController::instance(), first);
  EXPECT_NE(world.GetSceneByName("Gameplay"), nullptr);
}

}  // namespace
