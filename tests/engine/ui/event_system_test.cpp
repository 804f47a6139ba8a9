// The event system hit-tests the pointer against the widgets of the enabled canvases, routes it
// to the topmost widget's control, and keeps track of the pressed and selected controls.
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::CanvasGroup;
using engine::EventSystem;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// Records the pointer messages a control's object receives.
class PointerLog : public engine::Behaviour {
public:
  const engine::MethodTable* GetMethods() const override {
    static const engine::MethodTable table = engine::MethodTable::Of<PointerLog>({
        {"OnPointerDown", &PointerLog::Down},
        {"OnPointerUp", &PointerLog::Up},
        {"OnPointerClick", &PointerLog::Click},
    });
    return &table;
  }
  void Down() { received.push_back("down"); }
  void Up() { received.push_back("up"); }
  void Click() { received.push_back("click"); }

  std::vector<std::string> received;
};

// A 1920 x 1080 screen; canvases laid out for 960 x 540, so 2 px per canvas unit.
class EventSystemTest : public testing_support::WorldFixture {
protected:
  GameObject& MakeCanvas(const char* name, int sortingOrder = 0) {
    GameObject& object = world.CreateObject(name);
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {960, 540};
    return object;
  }
  // A widget anchored at the parent's bottom left, `size` canvas units from `at`.
  static GameObject& MakeWidget(GameObject& parent, const char* name, Vec2 at, Vec2 size) {
    GameObject& object = parent.CreateChild(name);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    object.AddComponent<engine::Image>();
    return object;
  }
  static PointerLog& MakeButton(GameObject& parent, const char* name, Vec2 at, Vec2 size) {
    GameObject& object = MakeWidget(parent, name, at, size);
    object.AddComponent<Button>();
    return object.AddComponent<PointerLog>();
  }
  void Tap(Vec2 point) {
    events.PointerDown(point);
    events.PointerUp(point);
  }

  EventSystem events{world};
};

using Received = std::vector<std::string>;

TEST_F(EventSystemTest, APointHitsAWidgetThroughItsAnchorsAndTheCanvasScale) {
  GameObject& hud = MakeCanvas("Hud");
  // Canvas units 100..200 x 50..100 are screen pixels 200..400 x 100..200.
  PointerLog& button = MakeButton(hud, "Fire", {100, 50}, {100, 50});
  Tap({150, 75});  // inside in canvas units, outside on the screen
  EXPECT_TRUE(button.received.empty());
  Tap({210, 110});
  Tap({399, 199});
  EXPECT_EQ(button.received, (Received{"down", "up", "click", "down", "up", "click"}));
  EXPECT_EQ(events.Raycast({300, 150}), &button.gameObject());
  EXPECT_EQ(events.Raycast({401, 150}), nullptr);
}

TEST_F(EventSystemTest, AScaledButtonIsHitWhereItIsDrawnAndNotAtAllAtScaleZero) {
  GameObject& hud = MakeCanvas("Hud");
  // Screen pixels 200..400 x 100..200 at rest; its pivot is its bottom left corner.
  PointerLog& button = MakeButton(hud, "Fire", {100, 50}, {100, 50});
  engine::Transform& scaled = button.gameObject().transform();
  scaled.SetLocalScale({0.5f, 0.5f, 1.0f});  // now 200..300 x 100..150
  Tap({350, 175});
  EXPECT_TRUE(button.received.empty()) << "where it was before it shrank";
  Tap({290, 140});
  EXPECT_EQ(button.received, (Received{"down", "up", "click"}));

  scaled.SetLocalScale({1.5f, 1.5f, 1.0f});  // grown to 200..500 x 100..250
  EXPECT_EQ(events.ControlAt({490, 240}), button.gameObject().GetComponent<Button>());

  scaled.SetLocalScale({0.0f, 0.0f, 1.0f});  // shrunk to its pivot: not there at all
  button.received.clear();
  Tap({200, 100});
  Tap({250, 125});
  EXPECT_TRUE(button.received.empty());
  EXPECT_EQ(events.Raycast({200, 100}), nullptr);
}

TEST_F(EventSystemTest, TheTopmostWidgetWinsBySortingOrderThenHierarchyOrder) {
  GameObject& low = MakeCanvas("Low", 5);
  GameObject& high = MakeCanvas("High", 10);  // made after, but the order is what counts
  PointerLog& under = MakeButton(low, "Under", {0, 0}, {200, 200});
  PointerLog& first = MakeButton(high, "First", {0, 0}, {100, 100});
  PointerLog& second = MakeButton(high, "Second", {50, 50}, {100, 100});  // drawn after First

  Tap({150, 150});  // all three
  Tap({50, 50});    // Under and First
  Tap({350, 350});  // Under only
  EXPECT_EQ(second.received, (Received{"down", "up", "click"}));
  EXPECT_EQ(first.received, (Received{"down", "up", "click"}));
  EXPECT_EQ(under.received, (Received{"down", "up", "click"}));

  // Lowered below the other canvas, the whole of High goes under.
  high.GetComponent<Canvas>()->sortingOrder = 0;
  Tap({150, 150});
  EXPECT_EQ(under.received.size(), 6u);
  // A disabled canvas and an inactive widget are not hit.
  low.GetComponent<Canvas>()->enabled(false);
  second.gameObject().SetActive(false);
  Tap({150, 150});
  EXPECT_EQ(first.received.size(), 6u);
}

TEST_F(EventSystemTest, AnImageOverAButtonTakesTheHitAndAControlAboveTheImageGetsIt) {
  GameObject& hud = MakeCanvas("Hud");
  PointerLog& button = MakeButton(hud, "Button", {0, 0}, {100, 100});
  GameObject& cover = MakeWidget(hud, "Cover", {0, 0}, {100, 100});
  Tap({50, 50});
  EXPECT_TRUE(button.received.empty()) << "the cover is on top";
  // An image that does not take hits lets the pointer through.
  cover.GetComponent<engine::Image>()->raycastTarget = false;
  Tap({50, 50});
  EXPECT_EQ(button.received, (Received{"down", "up", "click"}));
  // The label image of a button is the button's own: the hit goes up to the control.
  GameObject& label = MakeWidget(button.gameObject(), "Label", {0, 0}, {20, 20});
  EXPECT_EQ(events.ControlAt({10, 10}), button.gameObject().GetComponent<Button>());
  EXPECT_EQ(events.Raycast({10, 10}), &label);
}

TEST_F(EventSystemTest, CanvasGroupsLetThePointerThroughOrTurnControlsOff) {
  GameObject& hud = MakeCanvas("Hud");
  PointerLog& under = MakeButton(hud, "Under", {0, 0}, {100, 100});
  GameObject& panel = MakeWidget(hud, "Panel", {0, 0}, {100, 100});
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  PointerLog& over = MakeButton(panel, "Over", {0, 0}, {100, 100});

  group.interactable = false;
  Tap({50, 50});
  EXPECT_TRUE(over.received.empty()) << "turned off";
  EXPECT_TRUE(under.received.empty()) << "but still blocking what lies under it";
  EXPECT_FALSE(over.gameObject().GetComponent<Button>()->IsInteractable());

  group.blocksRaycasts = false;
  Tap({50, 50});
  EXPECT_TRUE(over.received.empty());
  EXPECT_EQ(under.received, (Received{"down", "up", "click"})) << "the pointer passes through the group";

  group.enabled(false);  // a disabled group has no say
  Tap({50, 50});
  EXPECT_EQ(over.received, (Received{"down", "up", "click"}));
}

TEST_F(EventSystemTest, ANonInteractableButtonIgnoresThePointerAndItsListenersAreNotCalled) {
  GameObject& hud = MakeCanvas("Hud");
  PointerLog& probe = MakeButton(hud, "Fire", {0, 0}, {100, 100});
  Button& button = *probe.gameObject().GetComponent<Button>();
  engine::UiListener listener;
  listener.target = &probe.gameObject();
  listener.component = "PointerLog";
  listener.method = "OnPointerClick";
  button.onClick.push_back(listener);

  button.interactable = false;
  Tap({50, 50});
  EXPECT_FALSE(events.Click(button));
  EXPECT_TRUE(probe.received.empty());
  EXPECT_EQ(events.pressed(), nullptr);

  button.interactable = true;
  Tap({50, 50});
  EXPECT_EQ(probe.received, (Received{"down", "up", "click", "click"})) << "the listener, then the message";
  EXPECT_EQ(events.selected(), &button);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(EventSystemTest, AReleaseGoesToThePressedControlAndClicksOnlyOverIt) {
  GameObject& hud = MakeCanvas("Hud");
  PointerLog& probe = MakeButton(hud, "Fire", {0, 0}, {100, 100});
  Button& button = *probe.gameObject().GetComponent<Button>();
  events.PointerDown({50, 50});
  EXPECT_EQ(events.pressed(), &button);
  events.PointerUp({500, 500});  // dragged off
  EXPECT_EQ(probe.received, (Received{"down", "up"}));
  EXPECT_EQ(events.pressed(), nullptr);

  // Turned off while held (an emptied gun): the release still ends the press, with no click.
  events.PointerDown({50, 50});
  button.interactable = false;
  events.PointerUp({50, 50});
  EXPECT_EQ(probe.received, (Received{"down", "up", "down", "up"}));

  // A press on nothing clears the selection.
  events.PointerDown({1000, 1000});
  EXPECT_EQ(events.selected(), nullptr);
  events.PointerUp({1000, 1000});
}

TEST_F(EventSystemTest, APressedSliderFollowsTheDragWithinItsRange) {
  GameObject& hud = MakeCanvas("Hud");
  // Screen pixels 100..500 across.
  GameObject& object = MakeWidget(hud, "Zoom", {50, 0}, {200, 20});
  engine::Slider& slider = object.AddComponent<engine::Slider>();
  slider.SetMaxValue(10.0f);
  slider.wholeNumbers = true;

  events.PointerDown({200, 20});  // a quarter of the way
  EXPECT_FLOAT_EQ(slider.value(), 3.0f) << "2.5 rounded";
  events.PointerMove({400, 60});  // off the bar above: still followed while pressed
  EXPECT_FLOAT_EQ(slider.value(), 8.0f);
  events.PointerMove({900, 20});  // past the end
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
  events.PointerUp({900, 20});
  events.PointerMove({100, 20});  // no longer pressed
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
}

}  // namespace
