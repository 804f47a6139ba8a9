/*
 * Checks that fresh level data allows its three weapons and lists no objectives, and that
 * DataRecovery clears the objectives but keeps the chunks.
 */
#include "game/core/level_data.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelDataTest, WeaponsAreAllowedUntilTheAssetSaysOtherwise) {
  game::LevelData data;
  EXPECT_TRUE(data.CanUseMachineGun);
  EXPECT_TRUE(data.CanUseGriffinMissile);
  EXPECT_TRUE(data.CanUseHomingMissile);
  EXPECT_TRUE(data._ObjectiveEnemieses.empty());
}

TEST(LevelDataTest, DataRecoveryDropsTheObjectivesOfAnEarlierRun) {
  game::LevelData data;
  data._ObjectiveEnemieses.push_back({{true, false}, 3});
  // Two blank chunks are enough to show that the list survives.
  data.chunk.resize(2);
  data.DataRecovery();
  EXPECT_TRUE(data._ObjectiveEnemieses.empty());
  EXPECT_EQ(data.chunk.size(), 2u);  // the waves stay
}

}  // namespace
