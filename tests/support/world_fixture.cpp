#include "tests/support/world_fixture.h"

#include <cmath>

#include "engine/base/random.h"

namespace testing_support {

WorldFixture::WorldFixture() : wallClock(std::chrono::system_clock::from_time_t(1'800'000'000)) {
  // Every test starts the game's stream afresh, as in a process of its own.
  engine::Random::Global().Seed(1);
  engine::PreferenceStore::SetCurrent(&prefs);
  world.SetWallClock(&wallClock);
  world.SetSceneSource(&scenes);
}

// The current store is global, so it is cleared here, while the member it points to still exists.
WorldFixture::~WorldFixture() { engine::PreferenceStore::SetCurrent(nullptr); }

void WorldFixture::Step(int frames, double frameTime) {
  for (int i = 0; i < frames; ++i) {
    wallClock.Advance(frameTime);
    world.Frame(frameTime);
  }
}

// Rounds to whole frames: 1 s runs 50, while 0.005 s, a quarter of a frame, runs none.
void WorldFixture::StepSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds / kFrameTime))); }

std::vector<engine::GameObject*> WorldFixture::Tagged(std::string_view tag) {
  std::vector<engine::GameObject*> found;
  world.FindGameObjectsWithTag(tag, found);
  return found;
}

}  // namespace testing_support
