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

// Each test builds a small tree of objects in the fixture's world, walks it at one or more screen
// sizes, and compares the result with rectangles worked out by hand or asked of
// RectTransform::ScreenRect.
class WidgetLayoutTest : public testing_support::WorldFixture {
protected:
  // The canvas scales with the screen, so a test at a size other than 1920 x 1080 also goes
  // through the canvas's own scaling.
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
    // The seeds 1 to 3 used here keep the anchors in order: seed 3 gives x from 0.39 to 0.86 and y
    // from 0.37 to 0.93. From a seed of 8.6 on, the lower y anchor would reach the upper one.
    rect.anchorMin = {0.13f * seed, 0.07f + 0.1f * seed};
    rect.anchorMax = {0.71f + 0.05f * seed, 0.93f};
    rect.pivot = {0.37f, 0.61f};
    // With anchors apart this is added to the span between them: at seed 3 the widget is 51.9
    // units narrower than the span and 11.9 units taller.
    rect.sizeDelta = {-17.3f * seed, 11.9f};
    rect.anchoredPosition = {3.3f, -7.7f * seed};
    return object;
  }

  // Lays the world out afresh on each call, so a test can change a scale and walk again. The
  // entries keep the order in which the callback received them.
  std::vector<LaidOutWidget> Walk(Vec2 screen) {
    std::vector<LaidOutWidget> seen;
    engine::LayOutWidgets(world, screen, [&](const LaidOutWidget& w) { seen.push_back(w); });
    return seen;
  }
  // Tests compare this list with ASSERT_EQ before indexing into the walk's result, since a shorter
  // result would make seen[n] read past the end.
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
  // The outer canvas's scale varies with the screen, yet InNested is expected at exactly 1.5 at
  // every size below: the nested canvas's factor replaces the outer one and is not multiplied by
  // it.
  nested.AddComponent<Canvas>().scaleFactor = 1.5f;
  MakeWidget(nested, "InNested", 3.0f);
  // The reference size, a smaller one of the same shape, a wider one and an upright one, so that
  // the width and height ratios to the reference agree in some cases and differ in others.
  for (Vec2 screen : {Vec2{1920, 1080}, Vec2{1280, 720}, Vec2{2400, 1080}, Vec2{777, 1333}}) {
    const auto seen = Walk(screen);
    ASSERT_EQ(Names(seen), (std::vector<std::string>{"Canvas", "Panel", "Plain", "Deep", "Nested", "InNested"}));
    for (const LaidOutWidget& w : seen) {
      const RectTransform* rect = w.object.GetComponent<RectTransform>();
      if (rect == nullptr) continue;
      SCOPED_TRACE(w.object.name);
      const engine::Rect hit = rect->ScreenRect(screen);
      // Compared exactly, not with a tolerance: a difference in the last bit could draw an edge in
      // one place and hit-test it in another.
      EXPECT_EQ(w.screenRect.min, hit.min);
      EXPECT_EQ(w.screenRect.max, hit.max);
    }
    EXPECT_EQ(seen[0].screenRect.max, screen);
    EXPECT_EQ(seen[5].scale, Vec2(1.5f));
  }
}

// A panel of 400 x 200 canvas units with its pivot at its bottom left, holding a button of 100 x 50
// whose pivot is its middle, on a 1920 x 1080 screen (1 px per canvas unit).
TEST_F(WidgetLayoutTest, AScaleScalesTheWidgetAroundItsPivotAndEverythingBelowIt) {
  GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = canvas.CreateChild("Panel");
  RectTransform& panelRect = panel.AddComponent<RectTransform>();
  // With both anchors in one point the parent's size adds nothing, so sizeDelta is the panel's
  // whole size.
  panelRect.anchorMin = panelRect.anchorMax = panelRect.pivot = {0, 0};
  panelRect.anchoredPosition = {100, 100};
  panelRect.sizeDelta = {400, 200};
  GameObject& button = panel.CreateChild("Button");
  RectTransform& buttonRect = button.AddComponent<RectTransform>();
  buttonRect.anchorMin = buttonRect.anchorMax = {1, 1};  // its middle 50 units in from the top right
  buttonRect.anchoredPosition = {-50, -50};
  buttonRect.sizeDelta = {100, 50};
  button.CreateChild("Label");  // no rect transform: spans the button
  const Vec2 screen{1920, 1080};

  struct Case {
    const char* what;
    Vec2 panelScale, buttonScale;
    engine::Rect panel, button;
  };
  // Unscaled, the button's middle lies at (500 - 50, 300 - 50) = (450, 250), which is (350, 150)
  // from the panel's pivot. In the uneven case that offset becomes (175, 300), so the middle is
  // (275, 400), and the size is 100 * 0.5 * 2 by 50 * 2 * 0.5, again 100 x 50.
  const Case cases[] = {
      {"unscaled", {1, 1}, {1, 1}, {{100, 100}, {500, 300}}, {{400, 225}, {500, 275}}},
      // The panel halves around its bottom left corner and takes the button along.
      {"panel halved", {0.5f, 0.5f}, {1, 1}, {{100, 100}, {300, 200}}, {{250, 162.5f}, {300, 187.5f}}},
      // The button doubles around its own middle, the panel stays.
      {"button doubled", {1, 1}, {2, 2}, {{100, 100}, {500, 300}}, {{350, 200}, {550, 300}}},
      // Both: the button's middle moves with the panel, its size is the product.
      {"both, unevenly", {0.5f, 2}, {2, 0.5f}, {{100, 100}, {300, 500}}, {{225, 375}, {325, 425}}},
      // A negative scale mirrors the place across the pivot; the rectangle keeps min below max.
      {"panel mirrored", {-1, 1}, {1, 1}, {{-300, 100}, {100, 300}}, {{-300, 225}, {-200, 275}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both scales are set for every case, so nothing carries over from the case before.
    panel.transform().SetLocalScale({c.panelScale, 1.0f});
    button.transform().SetLocalScale({c.buttonScale, 1.0f});
    const auto seen = Walk(screen);
    ASSERT_EQ(Names(seen), (std::vector<std::string>{"Canvas", "Panel", "Button", "Label"}));
    EXPECT_EQ(seen[1].screenRect.min, c.panel.min);
    EXPECT_EQ(seen[1].screenRect.max, c.panel.max);
    EXPECT_EQ(seen[2].screenRect.min, c.button.min);
    EXPECT_EQ(seen[2].screenRect.max, c.button.max);
    EXPECT_EQ(seen[3].screenRect.min, c.button.min) << "a plain child spans the scaled button";
    EXPECT_EQ(seen[3].screenRect.max, c.button.max);
    // The absolute value matters for the mirrored panel: its product is (-1, 1), but a text needs
    // the positive size (1, 1).
    EXPECT_EQ(seen[3].scale, glm::abs(c.panelScale * c.buttonScale)) << "texts are sized by it";
    // The hit test has to take in the scales of the widget and its parents just as the walk does.
    for (const GameObject* widget : {&panel, &button}) {
      const engine::Rect hit = widget->GetComponent<RectTransform>()->ScreenRect(screen);
      EXPECT_EQ(hit.min, seen[widget == &panel ? 1 : 2].screenRect.min) << widget->name;
      EXPECT_EQ(hit.max, seen[widget == &panel ? 1 : 2].screenRect.max) << widget->name;
    }
  }
}

TEST_F(WidgetLayoutTest, ACanvasObjectScalesAroundTheMiddleOfTheScreen) {
  GameObject& canvas = MakeCanvas("Banner", 0);
  GameObject& backdrop = canvas.CreateChild("Backdrop");
  RectTransform& rect = backdrop.AddComponent<RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  canvas.transform().SetLocalScale({0.5f, 0.25f, 1.0f});
  const auto seen = Walk({1920, 1080});
  ASSERT_EQ(Names(seen), (std::vector<std::string>{"Banner", "Backdrop"}));
  // The middle is (960, 540). Half the width shrinks from 960 to 480 and half the height from 540
  // to 135, which gives 480 to 1440 across and 405 to 675 up.
  EXPECT_EQ(seen[1].screenRect.min, Vec2(480, 405));
  EXPECT_EQ(seen[1].screenRect.max, Vec2(1440, 675));
  EXPECT_EQ(rect.ScreenRect({1920, 1080}).min, Vec2(480, 405));
}

TEST_F(WidgetLayoutTest, AScaleOfZeroOnEitherAxisHidesTheWidgetAndAllBelowIt) {
  GameObject& canvas = MakeCanvas("Canvas", 0);
  GameObject& panel = MakeWidget(canvas, "Panel", 1.0f);
  MakeWidget(panel, "Inside", 2.0f);
  MakeWidget(canvas, "Beside", 3.0f);
  // One zero axis is enough to leave no area. Inside goes with its parent although its own scale
  // is untouched, while its parent's sibling Beside stays.
  for (const engine::Vec3 scale : {engine::Vec3{0, 0, 1}, engine::Vec3{0, 1, 1}, engine::Vec3{1, 0, 1}}) {
    panel.transform().SetLocalScale(scale);
    EXPECT_EQ(Names(Walk({1280, 720})), (std::vector<std::string>{"Canvas", "Beside"}));
  }
  canvas.transform().SetLocalScale({0, 0, 0});
  EXPECT_TRUE(Walk({1280, 720}).empty()) << "a canvas scaled to nothing shows nothing";
}

TEST_F(WidgetLayoutTest, CanvasesBySortingOrderAndHiddenPartsLeftOut) {
  // Top is made first but sorts last, so the expected order can't come from the order of creation.
  GameObject& top = MakeCanvas("Top", 5);
  MakeWidget(top, "TopWidget", 1.0f);
  GameObject& bottom = MakeCanvas("Bottom", -1);
  MakeWidget(bottom, "BottomWidget", 1.0f).SetActive(false);
  GameObject& hiddenNested = bottom.CreateChild("HiddenNested");
  // Disabling a nested canvas drops its object and everything below it, while Bottom, the canvas
  // around it, stays in the list.
  hiddenNested.AddComponent<Canvas>().enabled(false);
  MakeWidget(hiddenNested, "UnderHidden", 1.0f);
  MakeCanvas("Off", 0).GetComponent<Canvas>()->enabled(false);
  EXPECT_EQ(Names(Walk({800, 600})), (std::vector<std::string>{"Bottom", "Top", "TopWidget"}));
}

TEST_F(WidgetLayoutTest, GroupAlphasMultiplyAndRaycastBlockingPassesDown) {
  GameObject& outer = world.CreateObject("Outer");
  // This group sits above the canvas, on an object that is not itself listed, and still counts for
  // everything below.
  outer.AddComponent<CanvasGroup>().alpha = 0.5f;
  GameObject& canvas = outer.CreateChild("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& faded = MakeWidget(canvas, "Faded", 1.0f);
  CanvasGroup& group = faded.AddComponent<CanvasGroup>();
  group.alpha = 0.4f;
  group.blocksRaycasts = false;
  MakeWidget(faded, "Inner", 1.0f);
  GameObject& off = MakeWidget(canvas, "GroupOff", 1.0f);
  // If this disabled group counted, GroupOff would come out with alpha 0 in place of the 0.5 it
  // gets from Outer.
  off.AddComponent<CanvasGroup>().alpha = 0.0f;
  off.GetComponent<CanvasGroup>()->enabled(false);

  const auto seen = Walk({800, 600});
  ASSERT_EQ(Names(seen), (std::vector<std::string>{"Canvas", "Faded", "Inner", "GroupOff"}));
  EXPECT_FLOAT_EQ(seen[0].alpha, 0.5f);
  EXPECT_TRUE(seen[0].blocksRaycasts);
  // Inner has no group of its own: its alpha is 0.5 * 0.4 from the two groups above it, and
  // Faded's refusal to block raycasts reaches it as well.
  EXPECT_FLOAT_EQ(seen[2].alpha, 0.2f);
  EXPECT_FALSE(seen[2].blocksRaycasts);
  EXPECT_FLOAT_EQ(seen[3].alpha, 0.5f);  // a disabled group counts for nothing
}

}  // namespace
