// The end-of-frame preference flush: a world writes the current store only through the hook,
// once per frame, and the latest outcome stays readable.
#include "engine/prefs/preference_flush.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "engine/core/world.h"
#include "engine/prefs/memory_preference_store.h"

namespace engine {
namespace {

// Counts its flushes and answers with a set outcome.
class CountingStore : public MemoryPreferenceStore {
public:
  Status Flush() override {
    ++flushes;
    return outcome;
  }
  int flushes = 0;
  Status outcome;
};

class PreferenceFlushTest : public ::testing::Test {
protected:
  PreferenceFlushTest() { PreferenceStore::SetCurrent(&store); }
  ~PreferenceFlushTest() override { PreferenceStore::SetCurrent(nullptr); }

  CountingStore store;
  World world;
};

TEST_F(PreferenceFlushTest, AWorldWithoutTheHookNeverFlushes) {
  world.Frame(0.02);
  world.Frame(0.02);
  EXPECT_EQ(store.flushes, 0);
}

TEST_F(PreferenceFlushTest, FlushesOncePerFrameAndKeepsTheLatestOutcome) {
  std::optional<PreferenceFlush> flush(std::in_place, world);
  EXPECT_TRUE(flush->LastStatus().Ok());

  world.Frame(0.02);
  EXPECT_EQ(store.flushes, 1);
  EXPECT_TRUE(flush->LastStatus().Ok());

  store.outcome = Status::Failed("disk full");
  world.Frame(0.02);
  EXPECT_EQ(store.flushes, 2);
  EXPECT_FALSE(flush->LastStatus().Ok());
  EXPECT_EQ(flush->LastStatus().detail, "disk full");

  store.outcome = {};
  world.Frame(0.02);
  EXPECT_TRUE(flush->LastStatus().Ok());

  flush.reset();  // the hook goes with it
  world.Frame(0.02);
  EXPECT_EQ(store.flushes, 3);
}

}  // namespace
}  // namespace engine
