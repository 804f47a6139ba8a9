#pragma once
// A world for tests: in-memory preferences flushed at the end of each frame as in the game, a
// manual wall clock, code-built scenes, captured log lines, and frames stepped with a fixed
// frame time.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/code_scene_source.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_flush.h"

namespace testing_support {

class WorldFixture : public ::testing::Test {
protected:
  WorldFixture();
  ~WorldFixture() override;

  // Runs `frames` frames of `frameTime` seconds of real time each.
  void Step(int frames = 1, double frameTime = kFrameTime);
  // Runs frames of kFrameTime until `seconds` of real time have passed.
  void StepSeconds(double seconds);
  // The active objects tagged `tag`, in scene order.
  std::vector<engine::GameObject*> Tagged(std::string_view tag);

  static constexpr double kFrameTime = 0.02;

  engine::LogCapture log;
  engine::MemoryPreferenceStore prefs;
  engine::ManualWallClock wallClock;
  engine::CodeSceneSource scenes;
  engine::World world;
  engine::PreferenceFlush prefsFlush{world};
};

}  // namespace testing_support
