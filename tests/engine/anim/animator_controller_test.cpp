/*
 * Checks how a controller description is examined and compiled before it plays.
 * FindControllerProblems turns a description into messages; building a player from a description,
 * or calling CompileController, logs problems as warnings, and players built from one
 * CompiledController share it. Tests that need a working controller start from Sound(), change a
 * part of it, then read the messages, the captured log or the state reached. A LogCapture has to
 * exist before the player or compilation whose warnings it counts.
 */
#include "engine/anim/animator_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_player.h"
#include "engine/base/log.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Kind = AnimatorParameterKind;
using Mode = AnimatorConditionMode;

// Two states and two parameters; each case breaks one thing.
AnimatorController Sound() {
  // Returned by value, so a test can alter its copy freely. A sets no length and plays as 1 s,
  // which makes seconds and normalised time equal in these tests.
  return {
      .name = "Rig",
      .parameters = {{.name = "Go", .kind = Kind::Trigger}, {.name = "Rate", .kind = Kind::Float}},
      .layers = {{.name = "Base",
                  .states = {{.name = "A", .loop = true}, {.name = "B"}},
                  .transitions = {{.from = "A", .to = "B", .conditions = {{.parameter = "Go"}}}},
                  .events = {{.state = "A", .time = 0.5f, .method = "Step"}}}},
  };
}

TEST(AnimatorControllerProblems, SoundControllerHasNone) { EXPECT_THAT(FindControllerProblems(Sound()), IsEmpty()); }

TEST(AnimatorControllerProblems, EachFaultIsNamed) {
  struct Case {
    const char* fault;
    // A plain function pointer: the lambdas below capture nothing and change the controller they
    // are handed.
    void (*breakIt)(AnimatorController&);
    const char* expected;
  };
  const Case cases[] = {
      {"duplicate parameter", [](AnimatorController& c) { c.parameters.push_back({.name = "Go"}); },
       "parameter \"Go\" is unnamed, declared twice"},
      {"duplicate state", [](AnimatorController& c) { c.layers[0].states.push_back({.name = "A"}); },
       "state \"A\" is declared twice"},
      {"zero length", [](AnimatorController& c) { c.layers[0].states[1].length = 0.0f; }, "plays as 1 s"},
      {"speed parameter of another kind", [](AnimatorController& c) { c.layers[0].states[0].speedParameter = "Go"; },
       "is not a Float parameter"},
      {"unknown default", [](AnimatorController& c) { c.layers[0].defaultState = "Z"; },
       "default state \"Z\" does not exist; starting in \"A\""},
      {"unknown target", [](AnimatorController& c) { c.layers[0].transitions[0].to = "Z"; }, "no such state"},
      {"unknown condition parameter",
       [](AnimatorController& c) { c.layers[0].transitions[0].conditions[0].parameter = "Stop"; },
       "no parameter \"Stop\"; transition dropped"},
      {"test unfit for the kind",
       [](AnimatorController& c) { c.layers[0].transitions[0].conditions[0].mode = Mode::Greater; },
       "does not suit a Trigger parameter"},
      {"float compared for equality",
       [](AnimatorController& c) {
         // Rate replaces Go along with the mode, so the parameter exists and the mode is the sole
         // thing wrong.
         c.layers[0].transitions[0].conditions[0] = {.parameter = "Rate", .mode = Mode::Equals};
       },
       "does not suit a Float parameter"},
      {"transition that would always fire",
       [](AnimatorController& c) { c.layers[0].transitions[0].conditions.clear(); },
       "neither conditions nor an exit time"},
      {"event outside the clip", [](AnimatorController& c) { c.layers[0].events[0].time = 1.5f; },
       "outside 0..1; event dropped"},
      {"event of an unknown state", [](AnimatorController& c) { c.layers[0].events[0].state = "Z"; },
       "no such state; event dropped"},
      {"empty layer", [](AnimatorController& c) { c.layers.push_back({.name = "Upper"}); },
       "layer 'Upper': has no states"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    AnimatorController controller = Sound();
    c.breakIt(controller);
    const std::vector<std::string> problems = FindControllerProblems(controller);
    // Exactly one message per fault: breaking one part must not set off follow-up reports. The
    // assertion also guards the reads of problems[0].
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], HasSubstr(c.expected));
    EXPECT_THAT(problems[0], HasSubstr("Animator controller 'Rig'"));
  }
}

TEST(AnimatorControllerProblems, AnAnimatorWarnsOnceAndNeverTakesABrokenTransition) {
  AnimatorController controller = Sound();
  // Go is still a valid condition. If the unknown one were merely left out, the trigger would take
  // the transition; staying in A shows that the whole transition was dropped.
  controller.layers[0].transitions[0].conditions.push_back({.parameter = "Missing"});
  LogCapture log;
  AnimatorPlayer animator(controller);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no parameter \"Missing\""));
  animator.SetTrigger("Go");
  animator.Update(0.1f);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("A"));
}

TEST(AnimatorControllerSharing, OneCompilationWarnsOnceAndItsAnimatorsPlayApart) {
  AnimatorController controller = Sound();
  // One problem, so the log shows whether it is reported per compilation or per player.
  controller.layers[0].defaultState = "Z";
  LogCapture log;
  const std::shared_ptr<const CompiledController> compiled = CompileController(controller);
  AnimatorPlayer first(compiled);
  AnimatorPlayer second(compiled);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  first.SetTrigger("Go");
  first.Update(0.1f);
  second.Update(0.2f);
  EXPECT_TRUE(first.GetCurrentAnimatorStateInfo(0).IsName("B"));
  EXPECT_TRUE(second.GetCurrentAnimatorStateInfo(0).IsName("A"));
  // 0.2 s of the 1 s clip. Neither the first player's time nor its trigger shows in the second,
  // though both read the same compiled data.
  EXPECT_FLOAT_EQ(second.GetCurrentAnimatorStateInfo(0).normalisedTime, 0.2f);
  EXPECT_FALSE(second.GetBool("Go"));
}

TEST(AnimatorControllerSharing, NoCompilationIsAnErrorNotACrash) {
  LogCapture log;
  // The typed empty pointer picks the constructor for compiled controllers. The later Update and
  // SetTrigger add no second error.
  AnimatorPlayer animator(std::shared_ptr<const CompiledController>{});
  animator.Update(0.1f);
  animator.SetTrigger("Go");
  EXPECT_EQ(animator.LayerCount(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(AnimatorControllerProblems, AControllerWithoutStatesPlaysNothingSafely) {
  LogCapture log;
  AnimatorController empty{.name = "Empty"};
  AnimatorPlayer animator(empty);
  std::vector<std::string> fired;
  animator.Update(1.0f, [&fired](const AnimationEvent& e) { fired.push_back(e.method); });
  EXPECT_THAT(fired, IsEmpty());
  EXPECT_EQ(animator.LayerCount(), 0);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).name.empty());

  // The other way to have nothing to play: a layer exists but holds no state, so queries on layer
  // 0 must still answer with an empty name.
  AnimatorController stateless{.name = "Stateless", .layers = {{.name = "Base"}}};
  AnimatorPlayer blank(stateless);
  blank.Update(1.0f);
  EXPECT_TRUE(blank.GetCurrentAnimatorStateInfo(0).name.empty());
  EXPECT_FALSE(blank.IsInTransition(0));
}

TEST(AnimatorControllerDefaults, FirstStateUnlessNamed) {
  AnimatorController controller = Sound();
  // Read with no Update: the default state is entered when the player is built. The second player
  // is built after the change and so sees it.
  EXPECT_TRUE(AnimatorPlayer(controller).GetCurrentAnimatorStateInfo(0).IsName("A"));
  controller.layers[0].defaultState = "B";
  EXPECT_TRUE(AnimatorPlayer(controller).GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST(AnimatorControllerEvents, SortedByTimeWhateverTheAuthoredOrder) {
  AnimatorController controller = Sound();
  controller.layers[0].events = {{.state = "A", .time = 0.75f, .method = "Late"},
                                 {.state = "A", .time = 0.25f, .method = "Early"}};
  AnimatorPlayer animator(controller);
  std::vector<std::string> fired;
  // A 0.9 s step on the 1 s clip crosses 0.25 and 0.75 in one update, where the order of the list
  // would show.
  animator.Update(0.9f, [&fired](const AnimationEvent& e) { fired.push_back(e.method); });
  EXPECT_THAT(fired, ElementsAre("Early", "Late"));
}

}  // namespace
}  // namespace engine
