// The shipped levels that have navigation (the drone levels) and the ranges read their meshes
// from the content's bake rather than build them at load: a level whose geometry changed since
// the bake fails here until scripts/bake-nav-meshes is run again.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/game_session.h"
#include "engine/base/log.h"
#include "engine/core/type_info.h"
#include "engine/nav/navigation_system.h"
#include "game/game_types.h"
#include "tests/support/source_tree.h"

namespace {

struct BakedCase {
  const char* name;
  std::optional<app::LevelChoice> level;  // else the run starts in `start`
  const char* start;
};

class BakedNavMeshesTest : public ::testing::TestWithParam<BakedCase> {};

TEST_P(BakedNavMeshesTest, TheLevelReadsItsBakedMeshAndBuildsNone) {
  engine::LogCapture log;
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  app::SimOptions options;
  options.level = GetParam().level;
  if (!options.level) options.startScene = GetParam().start;
  options.seconds = 1.0;
  std::ostringstream err;
  int status = 0;
  std::unique_ptr<app::GameSession> session = app::GameSession::Open(
      options, {testing_support::SourceTree() / "content", {}, /*playerRun=*/false}, err, status);
  ASSERT_NE(session, nullptr) << err.str();
  // The level scene loads at the end of the first frame; its agents start in the frames after.
  while (!session->Over()) session->Frame();
  const engine::NavigationSystem* navigation = engine::NavigationSystem::Of(session->world());
  ASSERT_NE(navigation, nullptr);
  EXPECT_NE(navigation->mesh(), nullptr);
  EXPECT_EQ(navigation->MeshesMade(), 0) << "the bake is out of date: run scripts/bake-nav-meshes";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, BakedNavMeshesTest,
                         ::testing::Values(BakedCase{"Drone0", app::LevelChoice{game::Modes::Drone, 0}, ""},
                                           BakedCase{"Drone1", app::LevelChoice{game::Modes::Drone, 1}, ""},
                                           BakedCase{"Drone2", app::LevelChoice{game::Modes::Drone, 2}, ""},
                                           BakedCase{"Drone3", app::LevelChoice{game::Modes::Drone, 3}, ""},
                                           BakedCase{"Drone4", app::LevelChoice{game::Modes::Drone, 4}, ""},
                                           BakedCase{"DroneRange", std::nullopt, "DroneRange"},
                                           BakedCase{"SoldierRange", std::nullopt, "SoldierRange"},
                                           BakedCase{"VehicleRange", std::nullopt, "VehicleRange"}),
                         [](const ::testing::TestParamInfo<BakedCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
