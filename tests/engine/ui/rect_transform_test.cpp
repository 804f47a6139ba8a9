// Widgets are laid out from their canvas down through anchors, pivot and offsets, in canvas units
// that the canvas's scale factor turns into screen pixels.
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::Canvas;
using engine::CanvasScaleMode;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

void ExpectRect(const Rect& got, Vec2 min, Vec2 max) {
  EXPECT_NEAR(got.min.x, min.x, 1e-3f);
  EXPECT_NEAR(got.min.y, min.y, 1e-3f);
  EXPECT_NEAR(got.max.x, max.x, 1e-3f);
  EXPECT_NEAR(got.max.y, max.y, 1e-3f);
}

TEST(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
  const Rect parent{{100.0f, 0.0f}, {500.0f, 200.0f}};  // 400 x 200
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 min, max;
  };
  for (const Case& c : std::vector<Case>{
           {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {0, 0}, {280, 90}, {320, 110}},
           {"moved from the centre",
            {0.5f, 0.5f},
            {0.5f, 0.5f},
            {0.5f, 0.5f},
            {40, 20},
            {10, -5},
            {290, 85},
            {330, 105}},
           {"top right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {40, 20}, {-10, -10}, {450, 170}, {490, 190}},
           {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {110, 10}, {490, 190}},
           {"bottom strip, half the width", {0, 0}, {0.5f, 0}, {0, 0}, {0, 30}, {0, 0}, {100, 0}, {300, 30}},
       }) {
    SCOPED_TRACE(c.what);
    RectTransform rect;
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.sizeDelta = c.sizeDelta;
    rect.anchoredPosition = c.anchoredPosition;
    ExpectRect(rect.RectIn(parent), c.min, c.max);
  }
}

TEST(CanvasTest, ScaleWithScreenSizeFollowsWidthHeightOrAMixInLogSpace) {
  Canvas canvas;
  canvas.scaleFactor = 3.0f;
  EXPECT_FLOAT_EQ(canvas.ScaleFactor({1920, 1080}), 3.0f) << "constant pixel size keeps its factor";
  canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas.referenceResolution = {960, 540};
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  for (const Case& c : std::vector<Case>{
           {{1920, 1080}, 0.0f, 2.0f},
           {{1920, 1080}, 1.0f, 2.0f},
           {{1920, 540}, 0.0f, 2.0f},  // width only
           {{1920, 540}, 1.0f, 1.0f},  // height only
           {{1920, 270}, 0.5f, 1.0f},  // twice as wide, half as high: even
           {{3840, 540}, 0.5f, 2.0f},  // 4x wide, as high: the geometric mean
       }) {
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

class ScreenRectTest : public testing_support::WorldFixture {};

TEST_F(ScreenRectTest, TheScreenRectangleComesThroughTheParentChainAndTheCanvasScale) {
  engine::GameObject& root = world.CreateObject("Hud");
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas.referenceResolution = {960, 540};
  // A panel over the right half, a plain object in it, and a button at its bottom left corner.
  engine::GameObject& panelObject = root.CreateChild("Panel");
  RectTransform& panel = panelObject.AddComponent<RectTransform>();
  panel.anchorMin = {0.5f, 0.0f};
  panel.anchorMax = {1.0f, 1.0f};
  panel.sizeDelta = {0, 0};
  engine::GameObject& group = panelObject.CreateChild("Group");
  RectTransform& button = group.CreateChild("Button").AddComponent<RectTransform>();
  button.anchorMin = button.anchorMax = button.pivot = {0, 0};
  button.sizeDelta = {100, 50};
  button.anchoredPosition = {10, 20};

  // 1920 x 1080: twice the reference, so 2 px per canvas unit.
  ExpectRect(panel.ScreenRect({1920, 1080}), {960, 0}, {1920, 1080});
  ExpectRect(button.ScreenRect({1920, 1080}), {980, 40}, {1180, 140});
  // 960 x 540: one to one.
  ExpectRect(button.ScreenRect({960, 540}), {490, 20}, {590, 70});

  RectTransform& outside = world.CreateObject("Loose").AddComponent<RectTransform>();
  ExpectRect(outside.ScreenRect({1920, 1080}), {0, 0}, {0, 0});
}

}  // namespace
