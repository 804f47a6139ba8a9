// The layout walk gives every shown widget in drawing order with the rectangle the event system
// hit-tests, and the opacity of the canvas groups above it.
#include "engine/ui/widget_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::Canvas;
using engine::CanvasGroup;
using engine::GameObject;
using engine::LaidOutWidget;
using engine::RectTransform;
using engine::Vec2;

class WidgetLayoutTest : public testing_support::WorldFixture {
protected:
  GameObject& MakeCanvas(const char* name, int sortingOrder) {
    GameObject& object = world.CreateObject(name);
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1920, 1080};
    canvas.matchWidthOrHeight = 0.5f;
    return object;
  }
  // Odd anchors, pivots and offsets, so rounding would show if the walk laid out differently.
  static GameObject& MakeWidget(GameObject& parent, const char* name, float seed) {
    GameObject& object = parent.CreateChild(name);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = {0.13f * seed, 0.07f + 0.1f * seed};
    rect.anchorMax = {0.71f + 0.05f * seed, 0.93f};
    rect.pivot = {0.37f, 0.61f};
    rect.sizeDelta = {-17.3f * seed, 11.9f};
    rect.anchoredPosition = {3.3f, -7.7f * seed};
    return object;
  }

  std::vector<LaidOutWidget> Walk(Vec2 screen) {
    std::vector<LaidOutWidget> seen;
    engine::LayOutWidgets(world, screen, [&](const LaidOutWidget& w) { seen.push_back(w); });
    return seen;
  }
  static std::vector<std::string> Names(const std::vector<LaidOutWidget>& seen) {
    std::vector<std::string> names;
    for (const LaidOutWidget& w : seen) names.push_back(w.object.name);
    return names;
  }
};

TEST_F(WidgetLayoutTest, RectanglesAreExactlyTheHitTestedOnesAtAnySize) {
  GameObject& canvas = MakeCanvas("Canvas", 0);
  GameObject& panel = MakeWidget(canvas, "Panel", 1.0f);
  GameObject& plain = panel.CreateChild("Plain");  // no rect transform: passes the panel's through
  MakeWidget(plain, "Deep", 2.0f);
  GameObject& nested = panel.CreateChild("Nested");
  nested.AddComponent<Canvas>().scaleFactor = 1.5f;
  MakeWidget(nested, "InNested", 3.0f);
  for (Vec2 screen : {Vec2{1920, 1080}, Vec2{1280, 720}, Vec2{2400, 1080}, Vec2{777, 1333}}) {
    const auto seen = Walk(screen);
    ASSERT_EQ(Names(seen), (std::vector<std::string>{"Canvas", "Panel", "Plain", "Deep", "Nested", "InNested"}));
    for (const LaidOutWidget& w : seen) {
      const RectTransform* rect = w.object.GetComponent<RectTransform>();
      if (rect == nullptr) continue;
      SCOPED_TRACE(w.object.name);
      const engine::Rect hit = rect->ScreenRect(screen);
      EXPECT_EQ(w.screenRect.min, hit.min);
      EXPECT_EQ(w.screenRect.max, hit.max);
    }
    EXPECT_EQ(seen[0].screenRect.max, screen);
    EXPECT_FLOAT_EQ(seen[5].scale, 1.5f);
  }
}

TEST_F(WidgetLayoutTest, CanvasesBySortingOrderAndHiddenPartsLeftOut) {
  GameObject& top = MakeCanvas("Top", 5);
  MakeWidget(top, "TopWidget", 1.0f);
  GameObject& bottom = MakeCanvas("Bottom", -1);
  MakeWidget(bottom, "BottomWidget", 1.0f).SetActive(false);
  GameObject& hiddenNested = bottom.CreateChild("HiddenNested");
  hiddenNested.AddComponent<Canvas>().enabled(false);
  MakeWidget(hiddenNested, "UnderHidden", 1.0f);
  MakeCanvas("Off", 0).GetComponent<Canvas>()->enabled(false);
  EXPECT_EQ(Names(Walk({800, 600})), (std::vector<std::string>{"Bottom", "Top", "TopWidget"}));
}

TEST_F(WidgetLayoutTest, GroupAlphasMultiplyAndRaycastBlockingPassesDown) {
  GameObject& outer = world.CreateObject("Outer");
  outer.AddComponent<CanvasGroup>().alpha = 0.5f;
  GameObject& canvas = outer.CreateChild("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& faded = MakeWidget(canvas, "Faded", 1.0f);
  CanvasGroup& group = faded.AddComponent<CanvasGroup>();
  group.alpha = 0.4f;
  group.blocksRaycasts = false;
  MakeWidget(faded, "Inner", 1.0f);
  GameObject& off = MakeWidget(canvas, "GroupOff", 1.0f);
  off.AddComponent<CanvasGroup>().alpha = 0.0f;
  off.GetComponent<CanvasGroup>()->enabled(false);

  const auto seen = Walk({800, 600});
  ASSERT_EQ(Names(seen), (std::vector<std::string>{"Canvas", "Faded", "Inner", "GroupOff"}));
  EXPECT_FLOAT_EQ(seen[0].alpha, 0.5f);
  EXPECT_TRUE(seen[0].blocksRaycasts);
  EXPECT_FLOAT_EQ(seen[2].alpha, 0.2f);
  EXPECT_FALSE(seen[2].blocksRaycasts);
  EXPECT_FLOAT_EQ(seen[3].alpha, 0.5f);  // a disabled group counts for nothing
}

}  // namespace
