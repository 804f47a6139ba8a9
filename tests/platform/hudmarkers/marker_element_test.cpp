// A unit's marker switches its parts together, and loses its compass marker before the element.
#include "platform/hudmarkers/marker_element.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/support/world_fixture.h"

namespace {

using platform::hudmarkers::MarkerElement;

class MarkerElementTest : public testing_support::WorldFixture {};

TEST_F(MarkerElementTest, PartsSwitchTogetherAndARemovedCompassMarkerStaysRemoved) {
  engine::GameObject& soldier = world.CreateObject("Soldier");
  auto& marker = soldier.AddComponent<MarkerElement>();
  EXPECT_FALSE(marker.onScreenIcon.enabled);
  marker.EnableParts(true);
  EXPECT_TRUE(marker.onScreenIcon.enabled && marker.compassIcon.enabled && marker.offScreenIcon.enabled &&
              marker.offScreenArrow.enabled);

  // A death: the compass marker goes first, then the element.
  marker.DestroyCompassMarker();
  EXPECT_FALSE(marker.compassIcon.enabled);
  EXPECT_FALSE(marker.HasCompassMarker());
  marker.EnableParts(true);
  EXPECT_FALSE(marker.compassIcon.enabled);
  EXPECT_TRUE(marker.onScreenIcon.enabled);
  world.Destroy(marker);
  Step();
  EXPECT_EQ(soldier.GetComponent<MarkerElement>(), nullptr);
}

}  // namespace
