// Sliders, scroll bars and toggles keep their values in range and tell their listeners, which
// call component methods with the argument bound to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::ListenerArgument;
using engine::LogLevel;
using engine::UiListener;

// Records the calls its listeners make.
class Receiver : public engine::Behaviour {
public:
  // Maps the names used in listeners to the methods to call. The table is static, built on the
  // first call and shared by all receivers, so the returned pointer stays valid.
  const engine::MethodTable* GetMethods() const override {
    static const engine::MethodTable table = engine::MethodTable::Of<Receiver>({
        {"Plain", &Receiver::Plain},
        {"Count", &Receiver::Count},
        {"Level", &Receiver::Level},
        {"Say", &Receiver::Say},
        {"Switch", &Receiver::Switch},
        {"Name", &Receiver::Name},
        {"Unbind", &Receiver::Unbind},
    });
    return &table;
  }
  void Plain() { calls.push_back("Plain"); }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
  // std::to_string writes a float with six decimals, which is why the tests expect texts such as
  // "Level 0.500000".
  void Level(float v) { calls.push_back("Level " + std::to_string(v)); }
  void Say(std::string_view text) { calls.push_back("Say " + std::string(text)); }
  void Switch(bool on) { calls.push_back(std::string("Switch ") + (on ? "on" : "off")); }
  // Accepts null and records it as "none", so an unset object argument would show in the list and
  // not crash.
  void Name(engine::GameObject* object) { calls.push_back("Name " + (object != nullptr ? object->name : "none")); }

  // Clears the click listeners of `button`, this one among them.
  void Unbind() {
    calls.push_back("Unbind");
    // Removes the very listener that is being called, so the event must not depend on the list it
    // started from. The test has to set `button` first.
    button->onClick.clear();
  }

  // One entry per call in the order made, so a comparison with the whole list also shows calls
  // that should not have happened.
  std::vector<std::string> calls;
  engine::Button* button = nullptr;
};

class WidgetsTest : public testing_support::WorldFixture {
protected:
  // Makes a listener that names a Receiver method by text, as a plain string that is resolved when
  // the event is raised. For a bound argument the caller still has to fill in the field that fits
  // the kind, such as intArgument for Int.
  UiListener To(const char* method, ListenerArgument argument = ListenerArgument::None) {
    UiListener listener;
    listener.target = &receiver.gameObject();
    listener.component = "Receiver";
    listener.method = method;
    listener.argument = argument;
    return listener;
  }

  // The members are initialised from `world`, which belongs to the base class and is therefore
  // already constructed.
  Receiver& receiver = world.CreateObject("Controller").AddComponent<Receiver>();
  engine::GameObject& widget = world.CreateObject("Widget");
  engine::EventSystem events{world};
};

using Calls = std::vector<std::string>;

TEST_F(WidgetsTest, ListenersAreCalledInOrderWithTheirBoundArgument) {
  engine::Button& button = widget.AddComponent<engine::Button>();
  UiListener count = To("Count", ListenerArgument::Int);
  count.intArgument = 2;
  UiListener level = To("Level", ListenerArgument::Float);
  level.floatArgument = 0.5f;
  UiListener say = To("Say", ListenerArgument::String);
  say.stringArgument = "fire";
  UiListener on = To("Switch", ListenerArgument::Bool);
  on.boolArgument = true;
  UiListener name = To("Name", ListenerArgument::Object);
  name.objectArgument = &widget;
  button.onClick = {To("Plain"), count, level, say, on, name};
  button.onPointerDown = {To("Say", ListenerArgument::String)};  // an empty bound string

  EXPECT_TRUE(events.Click(button));
  // The exact list also shows that a click leaves the onPointerDown listener alone.
  EXPECT_EQ(receiver.calls, (Calls{"Plain", "Count 2", "Level 0.500000", "Say fire", "Switch on", "Name Widget"}));
  receiver.calls.clear();
  EXPECT_TRUE(events.Press(button));
  // The trailing space is the point: the method is called with an empty text, not skipped for want
  // of one.
  EXPECT_EQ(receiver.calls, Calls{"Say "});
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(WidgetsTest, AFaultyListenerLogsAnErrorAndTheOthersStillRun) {
  engine::Button& button = widget.AddComponent<engine::Button>();
  engine::GameObject& gone = world.CreateObject("Gone");
  UiListener toGone = To("Plain");
  toGone.target = &gone;
  UiListener wrongType = To("Plain");
  wrongType.component = "Transform";
  UiListener wrongArgument = To("Count", ListenerArgument::String);
  // Four listeners that fail in different ways stand before a good one, so "Plain" is recorded
  // only if each failure lets the event go on to the next.
  button.onClick = {toGone, To("Missing"), wrongType, wrongArgument, To("Plain")};
  // The object is destroyed after the listener was bound to it, and the world is stepped before
  // the click, so the listener has to notice that its target has gone since.
  world.Destroy(gone);
  Step();

  events.Click(button);
  EXPECT_EQ(receiver.calls, Calls{"Plain"});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Widget onClick: the listener's target object is gone (Receiver.Plain)"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Widget onClick: Receiver has no callable method Missing"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Widget onClick: \"Controller\" has no Transform"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Widget onClick: Receiver.Count cannot take the argument given"));
}

TEST_F(WidgetsTest, AListenerThatClearsItsListLetsTheEventFinishAsItBegan) {
  engine::Button& button = widget.AddComponent<engine::Button>();
  receiver.button = &button;
  UiListener say = To("Say", ListenerArgument::String);
  say.stringArgument = "still here";
  button.onClick = {To("Unbind"), say};
  events.Click(button);
  events.Click(button);
  // The first click records both calls although Unbind emptied the list before Say had its turn.
  // The second finds no listeners and adds nothing.
  EXPECT_EQ(receiver.calls, (Calls{"Unbind", "Say still here"}));
}

TEST_F(WidgetsTest, ASliderClampsItsValueAndTellsOfChangesOnly) {
  engine::Slider& slider = widget.AddComponent<engine::Slider>();
  // EventValue passes on the slider's new value instead of one stored in the listener.
  slider.onValueChanged = {To("Level", ListenerArgument::EventValue)};
  slider.SetMinValue(-1.0f);
  slider.SetMaxValue(4.0f);
  EXPECT_TRUE(receiver.calls.empty()) << "0 stays inside the new range";

  struct Case {
    float set;
    float value;
  };
  // The last case sets -1 while the value is already -1 after clamping -7, so four calls to
  // SetValue yield three notifications.
  for (const Case& c : std::vector<Case>{{2.5f, 2.5f}, {9.0f, 4.0f}, {-7.0f, -1.0f}, {-1.0f, -1.0f}}) {
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.value) << "set " << c.set;
  }
  EXPECT_EQ(receiver.calls, (Calls{"Level 2.500000", "Level 4.000000", "Level -1.000000"}));
  // The value stands at the minimum: (-1 - -1) / (4 - -1) = 0.
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.0f);

  // Whole numbers round; a lowered maximum pulls the value in and tells of it.
  slider.wholeNumbers = true;
  slider.SetValue(2.4f);
  EXPECT_FLOAT_EQ(slider.value(), 2.0f);
  slider.SetMaxValue(1.0f);
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  EXPECT_EQ(receiver.calls.back(), "Level 1.000000");
  // Had this told the listeners, the last entry would read "Level -1.000000".
  slider.SetValueWithoutNotify(-1.0f);
  EXPECT_EQ(receiver.calls.back(), "Level 1.000000");
}

TEST_F(WidgetsTest, ASlidersFillAndHandleFollowItsValue) {
  engine::RectTransform& fill = world.CreateObject("Fill").AddComponent<engine::RectTransform>();
  engine::RectTransform& handle = world.CreateObject("Handle").AddComponent<engine::RectTransform>();
  engine::Slider& slider = widget.AddComponent<engine::Slider>();
  slider.fillRect = &fill;
  slider.handleRect = &handle;
  slider.SetMaxValue(200.0f);
  slider.SetValue(50.0f);
  EXPECT_FLOAT_EQ(fill.anchorMin.x, 0.0f);
  // 50 of 200 is a quarter: the fill spans from 0 to 0.25 and the handle sits at the fill's moving
  // end.
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(handle.anchorMin.x, 0.25f);
  slider.direction = engine::SliderDirection::TopToBottom;
  // Setting a new value places both parts along the new axis. 150 of 200 is 0.75, and y grows
  // upwards, so a fill that hangs from the top spans from 1 - 0.75 = 0.25 to 1.
  slider.SetValue(150.0f);
  EXPECT_FLOAT_EQ(fill.anchorMin.y, 0.25f);
  EXPECT_FLOAT_EQ(fill.anchorMax.y, 1.0f);
  EXPECT_FLOAT_EQ(handle.anchorMax.y, 0.25f);
}

TEST_F(WidgetsTest, AScrollbarKeepsToItsStepsWithinZeroToOne) {
  engine::Scrollbar& bar = widget.AddComponent<engine::Scrollbar>();
  bar.onValueChanged = {To("Level", ListenerArgument::EventValue)};
  bar.SetValue(1.5f);
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
  // Five steps are five positions with four gaps: 0, 0.25, 0.5, 0.75 and 1. The value 0.3 is 1.2
  // gaps and goes to the first, as does 0.26 with 1.04.
  bar.numberOfSteps = 5;
  bar.SetValue(0.3f);
  EXPECT_FLOAT_EQ(bar.value(), 0.25f);
  bar.SetValue(0.26f);  // the same step: no news
  EXPECT_EQ(receiver.calls, (Calls{"Level 1.000000", "Level 0.250000"}));
}

TEST_F(WidgetsTest, AScrollbarHandleCoversItsShareAtTheValue) {
  engine::RectTransform& handle = world.CreateObject("Handle").AddComponent<engine::RectTransform>();
  engine::Scrollbar& bar = widget.AddComponent<engine::Scrollbar>();
  bar.handleRect = &handle;
  bar.size = 0.25f;
  bar.SetValue(1.0f);
  // A handle of size 0.25 has 0.75 left to travel, so at value 1 it starts at 0.75 and ends flush
  // with the track.
  EXPECT_FLOAT_EQ(handle.anchorMin.x, 0.75f);
  EXPECT_FLOAT_EQ(handle.anchorMax.x, 1.0f);
  bar.direction = engine::SliderDirection::TopToBottom;
  bar.SetValue(0.0f);  // the top quarter
  EXPECT_FLOAT_EQ(handle.anchorMin.y, 0.75f);
  EXPECT_FLOAT_EQ(handle.anchorMax.y, 1.0f);
  bar.SetValue(0.5f);
  // Half of the 0.75 travel is 0.375, measured down from the top: the handle spans from 1 - 0.375
  // - 0.25 = 0.375 to 0.625.
  EXPECT_FLOAT_EQ(handle.anchorMin.y, 0.375f);
  EXPECT_FLOAT_EQ(handle.anchorMax.y, 0.625f);
}

TEST_F(WidgetsTest, AToggleFlipsOnAClickAndShowsItsMarkWhileOn) {
  engine::Image& mark = world.CreateObject("Check").AddComponent<engine::Image>();
  engine::Toggle& toggle = widget.AddComponent<engine::Toggle>();
  toggle.graphic = &mark;
  toggle.onValueChanged = {To("Switch", ListenerArgument::EventValue)};
  EXPECT_TRUE(toggle.isOn());
  events.Click(toggle);
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(mark.enabled());
  toggle.SetIsOn(false);  // no change, no news
  toggle.interactable = false;
  // The refused click must also leave the toggle off, or the SetIsOn(true) below would be no
  // change and "Switch on" would not be recorded.
  EXPECT_FALSE(events.Click(toggle));
  toggle.SetIsOn(true);  // code may still set it
  EXPECT_TRUE(mark.enabled());
  EXPECT_EQ(receiver.calls, (Calls{"Switch off", "Switch on"}));
}

}  // namespace
