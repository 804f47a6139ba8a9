/*
 * Runs short JSON scripts through app::ScriptPlayer in a small world with one button and checks
 * what reaches the button, the pointer, the clocks and the log. Play parses the text and builds a
 * player; Frames then has the player apply the steps that are due before the world itself moves on
 * a frame. A Probe beside the button writes down each call and message in order, so comparing its
 * whole list also catches extra calls. Play has to come before Frames, and changes made between
 * two Frames calls are seen by the steps of the later one.
 */
#include "app/script_player.h"

#include "app/game_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/method_table.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::LogLevel;
using engine::Vec2;

// Records the named calls and messages it receives.
class Probe : public engine::Behaviour {
public:
  // Calls, messages and listeners give a method's name as text, and this table turns the name into
  // a member function. A new recording method has to be listed here to be reached by name. The
  // table is static, so the pointer returned stays good after the function ends and all probes
  // share it.
  const engine::MethodTable* GetMethods() const override {
    static const engine::MethodTable table = engine::MethodTable::Of<Probe>({
        {"OnClick", &Probe::OnClick},
        {"OnPointerClick", &Probe::OnPointerClick},
        {"OnPointerDown", &Probe::OnPointerDown},
        {"OnPointerUp", &Probe::OnPointerUp},
        {"Damage", &Probe::Damage},
        {"Say", &Probe::Say},
        {"Hit", &Probe::Hit},
    });
    return &table;
  }
  void OnClick() { received.push_back("OnClick"); }
  void OnPointerClick() { received.push_back("OnPointerClick"); }
  void OnPointerDown() { received.push_back("OnPointerDown"); }
  void OnPointerUp() { received.push_back("OnPointerUp"); }
  // Takes an int, so a script's 2.75 is recorded as "Damage 2".
  void Damage(int amount) { received.push_back("Damage " + std::to_string(amount)); }
  // The text is copied into a string because a string_view does not own the characters it shows.
  void Say(std::string_view text) { received.push_back("Say " + std::string(text)); }
  // A null collider is written down as "none", so a call that came through without its collider
  // would show in the list instead of crashing the test.
  void Hit(engine::Collider* struck) { received.push_back("Hit " + (struck ? struck->gameObject().name : "none")); }

  // Kept in order of arrival and not emptied between frames, so later checks in a test list the
  // earlier entries as well.
  std::vector<std::string> received;
};

class ScriptPlayerTest : public testing_support::WorldFixture {
protected:
  // A button of 100 x 100 px in the middle of the 1920 x 1080 screen, with a probe beside it.
  ScriptPlayerTest() {
    // The canvas and its children are the paths the scripts use, such as "Canvas/PauseButton";
    // renaming one breaks the steps and the error texts expected below.
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& pauseButton = canvas.CreateChild("PauseButton");
    // Left at its defaults, the rectangle covers x 910 to 1010 and y 490 to 590, the bounds that
    // the pointer tests aim inside or outside of.
    pauseButton.AddComponent<engine::RectTransform>();
    pauseButton.AddComponent<engine::Image>();
    control = &pauseButton.AddComponent<engine::Button>();
    button = &pauseButton.AddComponent<Probe>();
    // Has neither a control nor a collider, so steps that need one of them can be seen to fail on
    // an object that does exist.
    canvas.CreateChild("Label");
    canvas.CreateChild("Target").AddComponent<engine::BoxCollider>();
  }

  // A player for the script text; the fixture's frames are 0.02 s.
  void Play(std::string_view script) {
    // The file name is only a label for error texts; nothing is read from disk.
    app::ScriptParse parse = app::ParseScriptText(script, "s.jsonl");
    ASSERT_EQ(parse.error, "");
    player = std::make_unique<app::ScriptPlayer>(std::move(parse.steps), world, wallClock, gameInput, events);
  }
  // Runs n whole frames. BeginFrame comes before Step, so a step is applied at the time the frame
  // starts: the first frame handles time 0, the second 0.02, and so on.
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      player->BeginFrame();
      Step();
    }
  }

  engine::Button* control = nullptr;
  Probe* button = nullptr;
  engine::InputSystem input{world};
  engine::EventSystem events{world};
  // Built from the two members above, so it has to stay declared after them: members are
  // initialised in the order they are declared.
  app::GameInput gameInput{input.Feed(), events};
  // Null until Play has built a player for the test's script.
  std::unique_ptr<app::ScriptPlayer> player;
};

TEST_F(ScriptPlayerTest, AStepAppliesAtTheStartOfTheFirstFrameAtOrAfterItsTime) {
  Play(R"({"t": 0.05, "do": "click", "path": "Canvas/PauseButton"}
{"t": 0.08, "do": "press", "path": "Canvas/PauseButton"})");
  // Frames start at game time 0, 0.02, 0.04, 0.06, 0.08.
  Frames(3);
  EXPECT_TRUE(button->received.empty());
  // Pending counts the steps not yet applied, here both of them.
  EXPECT_EQ(player->Pending(), 2u);
  // The fourth frame starts at 0.06, the first start at or after 0.05; the step at 0.08 still has
  // to wait.
  Frames(1);
  EXPECT_EQ(button->received, std::vector<std::string>{"OnPointerClick"});
  // 0.08 is reached by summed float frame times that may fall a hair short; it still applies.
  Frames(1);
  EXPECT_EQ(button->received, (std::vector<std::string>{"OnPointerClick", "OnPointerDown"}));
  EXPECT_EQ(player->Pending(), 0u);
}

TEST_F(ScriptPlayerTest, ClicksPressesReleasesGoThroughTheButtonAndMessagesReachTheObject) {
  // The five steps share one time and so run in a single frame in the order written. The press
  // names the button without its canvas, which has to find the same object as the full path.
  Play(R"({"t": 0, "do": "click", "path": "Canvas/PauseButton"}
{"t": 0, "do": "press", "path": "PauseButton"}
{"t": 0, "do": "release", "path": "Canvas/PauseButton"}
{"t": 0, "do": "message", "path": "Canvas/PauseButton", "name": "Say", "arg": "hello"}
{"t": 0, "do": "message", "path": "Canvas/PauseButton", "name": "Damage", "arg": 2.75})");
  Frames();
  // 2.75 reaches the int parameter as 2: the fraction is cut off, where rounding would give 3.
  EXPECT_EQ(button->received,
            (std::vector<std::string>{"OnPointerClick", "OnPointerDown", "OnPointerUp", "Say hello", "Damage 2"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ScriptPlayerTest, AButtonsClickListenerGetsItsBoundArgument) {
  // The listener is bound to the probe by object, component name and method name, and brings its
  // own argument because the click step has none to give.
  engine::UiListener listener;
  listener.target = &control->gameObject();
  listener.component = "Probe";
  listener.method = "Damage";
  listener.argument = engine::ListenerArgument::Int;
  listener.intArgument = 7;
  control->onClick.push_back(listener);
  Play(R"({"t": 0, "do": "click", "path": "Canvas/PauseButton"})");
  Frames();
  // The listener runs before the object gets OnPointerClick, and the list fixes that order.
  EXPECT_EQ(button->received, (std::vector<std::string>{"Damage 7", "OnPointerClick"}));
}

TEST_F(ScriptPlayerTest, ANonInteractableButtonIgnoresClicksAndPressesButEndsAPressItTook) {
  // The press is taken in the first frame, while the button still works. Of the four steps in the
  // second frame only the first release has an effect: it ends that press, and the second release
  // finds nothing left to end.
  Play(R"({"t": 0, "do": "press", "path": "Canvas/PauseButton"}
{"t": 0.02, "do": "click", "path": "Canvas/PauseButton"}
{"t": 0.02, "do": "press", "path": "Canvas/PauseButton"}
{"t": 0.02, "do": "release", "path": "Canvas/PauseButton"}
{"t": 0.02, "do": "release", "path": "Canvas/PauseButton"})");
  Frames();
  // Switched off between the frames, so the steps at 0.02 meet a button that is pressed but no
  // longer interactable.
  control->interactable = false;
  Frames();
  EXPECT_EQ(button->received, (std::vector<std::string>{"OnPointerDown", "OnPointerUp"}));
  EXPECT_EQ(events.pressed(), nullptr);
  // Input that a disabled button ignores is ordinary behaviour and must not be logged as a script
  // error.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ScriptPlayerTest, ATapGoesThroughTheEventSystemAndMovesThePointer) {
  Play(R"({"t": 0, "do": "tap", "x": 100, "y": 100}
{"t": 0.02, "do": "tap", "x": 960, "y": 540})");
  Frames();
  EXPECT_TRUE(button->received.empty()) << "a tap beside the button";
  Frames();
  // A tap gives the whole sequence of down, up and click, while a click step gives OnPointerClick
  // alone.
  EXPECT_EQ(button->received, (std::vector<std::string>{"OnPointerDown", "OnPointerUp", "OnPointerClick"}));
  // The input module sees the pointer where the tap was.
  EXPECT_EQ(engine::Input::mousePosition(), Vec2(960.0f, 540.0f));
}

TEST_F(ScriptPlayerTest, PointerStepsPressAndReleaseWhatTheyHit) {
  // (1000, 580) lies 10 px inside the button's right and upper edges, and (1500, 580) is well off
  // it.
  Play(R"({"t": 0, "do": "pointer_down", "x": 1000, "y": 580}
{"t": 0.02, "do": "pointer_move", "x": 1500, "y": 580}
{"t": 0.04, "do": "pointer_up", "x": 1500, "y": 580})");
  Frames(3);
  // Released off the button: no click.
  EXPECT_EQ(button->received, (std::vector<std::string>{"OnPointerDown", "OnPointerUp"}));
}

TEST_F(ScriptPlayerTest, ATapOnAnObjectTapsWhereTheMainCameraShowsItNow) {
  engine::GameObject& camera = world.CreateObject("Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<engine::Camera>();
  engine::GameObject& drone = world.CreateObject("Drone");
  drone.transform().SetLocalPosition({-5.0f, 0.0f, 10.0f});
  // The same step is given three times and the drone is moved in between, so each tap has to work
  // out the drone's place when it is applied, not when the script is read.
  Play(R"({"t": 0, "do": "tap_object", "path": "Drone"}
{"t": 0.02, "do": "tap_object", "path": "Drone"}
{"t": 0.04, "do": "tap_object", "path": "Drone"})");
  Frames();
  EXPECT_TRUE(button->received.empty()) << "the drone shows left of the button";
  // 910 is the button's left edge, half of 100 px from the middle at 960.
  EXPECT_LT(engine::Input::mousePosition().x, 910.0f);
  EXPECT_NEAR(engine::Input::mousePosition().y, 540.0f, 1e-3f);
  drone.transform().SetLocalPosition({0.0f, 0.0f, 10.0f});  // moved in front of the button
  Frames();
  EXPECT_EQ(button->received, (std::vector<std::string>{"OnPointerDown", "OnPointerUp", "OnPointerClick"}));
  // A point behind the camera has no place on the screen, so the step has to log an error instead
  // of tapping.
  drone.transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
  Frames();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "script line 3: \"Drone\" is behind the main camera"));
}

// A finger that drags the view until an object shows at a point: each frame the pointer moves a
// share of the gap between where the object shows and that point.
TEST_F(ScriptPlayerTest, ADragOnAnObjectSteersThePointerByTheGapToThePoint) {
  engine::GameObject& camera = world.CreateObject("Camera");
  camera.SetTag("MainCamera");
  const auto& view = camera.AddComponent<engine::Camera>();
  engine::GameObject& drone = world.CreateObject("Drone");
  drone.transform().SetLocalPosition({-5.0f, 0.0f, 10.0f});
  // Both steps are due at time 0 and run in file order, so the drag starts from the pointer at
  // (100, 100).
  Play(R"({"t": 0, "do": "pointer_down", "x": 100, "y": 100}
{"t": 0, "do": "drag_object", "path": "Drone", "to": {"x": 960, "y": 540}, "seconds": 1})");
  // Worked out before the drone moves, because the checks after the second frame still need the
  // gap of the first.
  const engine::Vec3 shown = view.WorldToScreenPoint(drone.transform().Position());
  const float share = app::ScriptPlayer::kSteerShare;
  Frames();
  // If the drone showed at x 460 and the share were 0.1, the gap of 500 would move the pointer by
  // 50, from 100 to 150. The pointer moves by the gap; it does not jump to the object.
  EXPECT_NEAR(engine::Input::mousePosition().x, 100.0f + (960.0f - shown.x) * share, 1e-3f);
  EXPECT_NEAR(engine::Input::mousePosition().y, 100.0f + (540.0f - shown.y) * share, 1e-3f);
  drone.transform().SetLocalPosition({-5000.0f, 0.0f, 10.0f});  // far off: the step is capped
  Frames();
  // Taking off the start and the first frame's move leaves the second move alone. The drone is
  // level with the camera, so there is no gap in y and the whole capped step goes along x.
  EXPECT_NEAR(engine::Input::mousePosition().x - 100.0f - (960.0f - shown.x) * share, app::ScriptPlayer::kMaxSteerStep,
              1e-2f);
  drone.SetActive(false);
  Frames();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "script line 2: no active object \"Drone\""));
  const Vec2 stopped = engine::Input::mousePosition();
  // Only a few hundredths of the drag's 1 s have passed, so it is the missing object that ended
  // it, and bringing the object back must not start it again.
  drone.SetActive(true);
  Frames();
  EXPECT_EQ(engine::Input::mousePosition(), stopped) << "a drag whose object went missing is over";
}

TEST_F(ScriptPlayerTest, CallsGoThroughTheComponentsMethodTable) {
  // One call brings an argument and the other has none. Both go straight to the named method, so
  // the button's own click handling plays no part.
  Play(R"({"t": 0, "do": "call", "path": "Canvas/PauseButton", "component": "Probe", "method": "Damage", "arg": 25}
{"t": 0, "do": "call", "path": "Canvas/PauseButton", "component": "Probe", "method": "OnClick"})");
  Frames();
  EXPECT_EQ(button->received, (std::vector<std::string>{"Damage 25", "OnClick"}));
}

// A script sends a hit box "Damage" with its own collider, as the player's weapons do.
TEST_F(ScriptPlayerTest, ACollidersArgumentIsTheColliderOnTheObjectNamed) {
  // The collider is named once by its full path and once by name alone. The other three steps fail
  // for different reasons: no such object, an object without a collider, and a method that takes
  // an int.
  Play(R"({"t": 0, "do": "message", "path": "Canvas/PauseButton", "name": "Hit", "arg": {"collider": "Canvas/Target"}}
{"t": 0, "do": "call", "path": "Canvas/PauseButton", "component": "Probe", "method": "Hit", "arg": {"collider": "Target"}}
{"t": 0, "do": "message", "path": "Canvas/PauseButton", "name": "Hit", "arg": {"collider": "Canvas/Gone"}}
{"t": 0, "do": "call", "path": "Canvas/PauseButton", "component": "Probe", "method": "Hit", "arg": {"collider": "Canvas/Label"}}
{"t": 0, "do": "call", "path": "Canvas/PauseButton", "component": "Probe", "method": "Damage", "arg": {"collider": "Target"}})");
  Frames();
  // The failed steps never reach the probe; sending them with a null collider would have added
  // "Hit none".
  EXPECT_EQ(button->received, (std::vector<std::string>{"Hit Target", "Hit Target"}));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "script line 3: no active object \"Canvas/Gone\" for the collider argument"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "script line 4: \"Canvas/Label\" has no collider for the argument"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "script line 5: Probe.Damage cannot take the argument given"));
}

TEST_F(ScriptPlayerTest, FaultsAreLoggedWithTheScriptLineAndTheRunGoesOn) {
  // All six steps are due in the same frame, and the last is a good click that shows five failures
  // in a row do not stop the rest.
  Play(R"({"t": 0, "do": "click", "path": "Canvas/Missing"}
{"t": 0, "do": "click", "path": "Canvas/Label"}
{"t": 0, "do": "call", "path": "Canvas/PauseButton", "component": "Transform", "method": "Damage"}
{"t": 0, "do": "call", "path": "Canvas/PauseButton", "component": "Probe", "method": "Heal"}
{"t": 0, "do": "call", "path": "Canvas/PauseButton", "component": "Probe", "method": "Damage", "arg": "lots"}
{"t": 0, "do": "click", "path": "Canvas/PauseButton"})");
  Frames();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "script line 1: no active object \"Canvas/Missing\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "script line 2: \"Canvas/Label\" has no button or other control"));
  // The lookup fails at the component, before the method name matters, so the error speaks of
  // Transform and not of Damage.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "script line 3: \"Canvas/PauseButton\" has no Transform"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "script line 4: Probe has no callable method Heal"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "script line 5: Probe.Damage cannot take the argument given"));
  EXPECT_EQ(button->received, std::vector<std::string>{"OnPointerClick"});
}

TEST_F(ScriptPlayerTest, ARefusedComponentTakesNoCallsOrMessages) {
  // Refused before the script runs. The probe is still on its object and its methods are still in
  // the table, so it is the refusal itself that has to keep both steps out.
  button->Refuse("has no part");
  Play(R"({"t": 0, "do": "call", "path": "Canvas/PauseButton", "component": "Probe", "method": "OnClick"}
{"t": 0, "do": "message", "path": "Canvas/PauseButton", "name": "Damage", "arg": 3})");
  Frames();
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "script line 1: Probe on \"Canvas/PauseButton\" refused to work; it takes no calls"));
  EXPECT_TRUE(button->received.empty());
}

TEST_F(ScriptPlayerTest, PointerStepsAndDragsFeedTheInput) {
  using engine::Input;
  // The drag runs from 0.02 to 0.06, so its frames fall at fractions 0, 0.5 and 1. The button
  // stays down from the first step until the last one, since a drag only moves the pointer.
  Play(R"({"t": 0, "do": "pointer_down", "x": 0, "y": 10}
{"t": 0.02, "do": "drag", "from": {"x": 0, "y": 10}, "to": {"x": 40, "y": 30}, "seconds": 0.04}
{"t": 0.1, "do": "pointer_up", "x": 40, "y": 30})");
  Frames();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(0.0f, 10.0f));
  Frames();  // drag starts at 0.02: fraction 0
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(0.0f, 10.0f));
  Frames();  // 0.04: half way, which is this frame's motion
  EXPECT_NEAR(Input::mousePosition().x, 20.0f, 1e-3f);
  EXPECT_NEAR(Input::mousePosition().y, 20.0f, 1e-3f);
  // The axis reports the motion of this frame, 20 px from the last position, not the distance from
  // where the button went down.
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 20.0f * engine::kMouseAxisPerPixel, 1e-4f);
  Frames();  // 0.06: at the end, and the drag is over
  EXPECT_NEAR(Input::mousePosition().x, 40.0f, 1e-3f);
  // Moves the pointer from outside the script. A drag still running would overwrite it in the next
  // frame, so finding (7, 7) afterwards shows the drag has ended.
  input.Feed().PointerMove(Vec2(7.0f));
  Frames();
  EXPECT_EQ(Input::mousePosition(), Vec2(7.0f));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Frames();  // 0.1: up
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(40.0f, 30.0f));
}

TEST_F(ScriptPlayerTest, ClockTimeScaleAndReachabilitySteps) {
  Play(R"({"t": 0, "do": "advance_clock", "seconds": 3600}
{"t": 0, "do": "time_scale", "value": 0.5}
{"t": 0, "do": "reachability", "value": "none"})");
  const auto before = wallClock.Now();
  // Only BeginFrame is run, so the clock difference below is the script's 3600 s and nothing that
  // a world step might add.
  player->BeginFrame();
  EXPECT_EQ(wallClock.Now() - before, std::chrono::seconds(3600));
  EXPECT_FLOAT_EQ(world.time.timeScale, 0.5f);
  EXPECT_EQ(platform::Reachability::Current(), platform::NetworkReachability::NotReachable);
  // Reachability is static and outlives the test, so it is set to a connected state again;
  // otherwise tests run later in the same process would start without a network.
  platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
