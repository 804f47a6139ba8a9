/*
 * Checks that the static pause state raises its event only when the value really changes, passing
 * the new value.
 */
#include "engine/core/application.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Application;

TEST(ApplicationTest, PauseChangesAreRaisedOnceEachAndRepeatsAreIgnored) {
  std::vector<bool> raised;
  const engine::SubscriptionId id = Application::pauseChanged.Subscribe([&raised](bool p) { raised.push_back(p); });
  ASSERT_FALSE(Application::isPaused());
  Application::SetPaused(false);  // already running: nothing to tell
  Application::SetPaused(true);
  Application::SetPaused(true);  // focus lost, then minimised: still one pause
  EXPECT_TRUE(Application::isPaused());
  Application::SetPaused(false);
  // The event outlives this test while the lambda holds a reference to the local vector, so the
  // subscription must end here.
  Application::pauseChanged.Unsubscribe(id);
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
  EXPECT_FALSE(Application::isPaused());
}

}  // namespace
