/*
 * Drives AnimatorPlayer, the state machine that plays a controller, through parameters,
 * transitions, blends and events without a scene. A test sets parameters or jumps with Play, then
 * calls Update with a time step, in which the current state's time advances, crossed events are
 * reported and a transition may be taken. Parameter writes alone move no state: the change shows
 * after the next Update, while Play takes effect at once. Times are normalised: 1 is one full pass
 * of the clip, and a looping state goes on counting past 1.
 */
#include "engine/anim/animator_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = AnimatorParameterKind;
using Mode = AnimatorConditionMode;

// A cut-down soldier: standing, shooting, reloading, the hit reaction any state can fall into,
// and a rifle-raise clip whose events switch the aiming pass on and off.
AnimatorController SoldierController() {
  // The lengths give the tests their numbers: Idle and Reload last 2 s, so 1 s is 0.5 of them;
  // Shoot lasts 1 s, so seconds equal normalised time. AimRate defaults to 1 because it multiplies
  // the speed of Shoot, which would stand still at 0. The exit from Hit Reaction has a duration
  // and blends; the other transitions switch within one update. Parameters and states may share a
  // name, as Shoot and Scared do.
  return {
      .name = "Soldier",
      .parameters = {{.name = "Blend", .kind = Kind::Float},
                     {.name = "Scared", .kind = Kind::Bool},
                     {.name = "Ammo", .kind = Kind::Int, .defaultInt = 3},
                     {.name = "Shoot", .kind = Kind::Trigger},
                     {.name = "Reload", .kind = Kind::Trigger},
                     {.name = "HitReaction", .kind = Kind::Trigger},
                     {.name = "Locomotion", .kind = Kind::Trigger},
                     {.name = "AimRate", .kind = Kind::Float, .defaultFloat = 1.0f}},
      .layers = {{
          .name = "Base Layer",
          .states = {{.name = "Idle", .length = 2.0f, .loop = true},
                     {.name = "Shoot", .length = 1.0f, .loop = true, .speedParameter = "AimRate"},
                     {.name = "Reload", .length = 2.0f},
                     {.name = "Hit Reaction", .length = 0.5f},
                     {.name = "Scared", .length = 1.0f, .loop = true}},
          .defaultState = "Idle",
          .transitions =
              {{.from = "Idle", .to = "Shoot", .conditions = {{.parameter = "Shoot"}}},
               {.from = "Shoot", .to = "Reload", .conditions = {{.parameter = "Reload"}}},
               {.from = "Reload", .to = "Shoot", .exitTime = 0.75f},
               {.from = kAnyState, .to = "Hit Reaction", .conditions = {{.parameter = "HitReaction"}}},
               {.from = "Hit Reaction", .to = "Idle", .exitTime = 1.0f, .duration = 0.25f},
               {.from = "Idle", .to = "Scared", .conditions = {{.parameter = "Scared"}}},
               {.from = "Scared", .to = "Idle", .conditions = {{.parameter = "Scared", .mode = Mode::IsFalse}}},
               {.from = "Shoot", .to = "Idle", .conditions = {{.parameter = "Locomotion"}}}},
          .events = {{.state = "Shoot", .time = 0.25f, .method = "WeaponIkEnable"},
                     {.state = "Shoot", .time = 0.75f, .method = "WeaponIkDisable"},
                     {.state = "Reload", .time = 0.5f, .method = "PlayReloadSfx", .argument = 2}},
      }},
  };
}

// Layer 0 only; during a blend this is the state being left, not the one coming in.
std::string CurrentState(const AnimatorPlayer& animator) {
  return std::string(animator.GetCurrentAnimatorStateInfo(0).name);
}

// Runs one update and returns the methods of the events it fired, in order.
std::vector<std::string> Step(AnimatorPlayer& animator, float deltaTime) {
  std::vector<std::string> methods;
  animator.Update(deltaTime, [&methods](const AnimationEvent& event) { methods.push_back(event.method); });
  return methods;
}

class AnimatorTest : public ::testing::Test {
protected:
  // Order matters: log must exist before animator to catch warnings from its construction, and
  // animator is built from controller.
  LogCapture log;
  AnimatorController controller = SoldierController();
  AnimatorPlayer animator{controller};
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultValues) {
  EXPECT_EQ(CurrentState(animator), "Idle");
  EXPECT_EQ(animator.GetInteger("Ammo"), 3);
  EXPECT_FLOAT_EQ(animator.GetFloat("AimRate"), 1.0f);
  EXPECT_FALSE(animator.GetBool("Scared"));
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(AnimatorTest, TriggerTakesItsTransitionAndIsConsumedOnce) {
  animator.SetTrigger("Shoot");
  EXPECT_TRUE(animator.GetBool("Shoot"));
  Step(animator, 0.1f);
  EXPECT_EQ(CurrentState(animator), "Shoot");
  EXPECT_FALSE(animator.GetBool("Shoot")) << "the transition that used the trigger consumes it";

  // One more Shoot trigger while in Shoot: nothing there tests it, so it stays set.
  animator.SetTrigger("Shoot");
  Step(animator, 0.1f);
  EXPECT_EQ(CurrentState(animator), "Shoot");
  EXPECT_TRUE(animator.GetBool("Shoot"));

  // Cleared by hand: left set, the trigger would wait and send Idle back to Shoot in the update
  // after this one.
  animator.ResetTrigger("Shoot");
  animator.SetTrigger("Locomotion");
  Step(animator, 0.1f);
  EXPECT_EQ(CurrentState(animator), "Idle");
  EXPECT_FALSE(animator.GetBool("Shoot"));
}

TEST_F(AnimatorTest, TriggerWaitsUntilAStateThatTestsIt) {
  animator.SetTrigger("Reload");  // Idle has no transition on Reload
  Step(animator, 0.1f);
  EXPECT_EQ(CurrentState(animator), "Idle");
  animator.SetTrigger("Shoot");
  // Both triggers are set now, yet one update takes one transition: it stops in Shoot, and the
  // waiting Reload is used in the next.
  Step(animator, 0.1f);
  ASSERT_EQ(CurrentState(animator), "Shoot");
  Step(animator, 0.1f);
  EXPECT_EQ(CurrentState(animator), "Reload");
  EXPECT_FALSE(animator.GetBool("Reload"));
}

TEST_F(AnimatorTest, BoolConditionsFollowTheValue) {
  animator.SetBool("Scared", true);
  Step(animator, 0.1f);
  EXPECT_EQ(CurrentState(animator), "Scared");
  Step(animator, 0.1f);
  EXPECT_EQ(CurrentState(animator), "Scared") << "a bool is not consumed, and Scared only leaves on false";
  EXPECT_TRUE(animator.GetBool("Scared"));
  animator.SetBool("Scared", false);
  Step(animator, 0.1f);
  EXPECT_EQ(CurrentState(animator), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButItsOwnTarget) {
  for (const char* start : {"Idle", "Shoot", "Reload", "Scared"}) {
    SCOPED_TRACE(start);
    animator.Play(start);
    animator.SetTrigger("HitReaction");
    Step(animator, 0.1f);
    EXPECT_EQ(CurrentState(animator), "Hit Reaction");
    EXPECT_FALSE(animator.GetBool("HitReaction"));
  }
  // Already reacting: a new hit neither restarts the clip nor is consumed.
  Step(animator, 0.1f);
  animator.SetTrigger("HitReaction");
  Step(animator, 0.1f);
  EXPECT_EQ(CurrentState(animator), "Hit Reaction");
  // Two steps of 0.1 s on a 0.5 s clip: 0.2 / 0.5 = 0.4. The update that entered the state added
  // no time, and the second hit did not start it again.
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalisedTime, 0.4f, 1e-5f);
  EXPECT_TRUE(animator.GetBool("HitReaction"));
}

TEST(AnimatorAnyState, CanRestartItsOwnTargetWhenAllowed) {
  AnimatorController controller{
      .parameters = {{.name = "Hit", .kind = Kind::Trigger}},
      .layers = {{.states = {{.name = "Hit Reaction", .length = 1.0f}},
                  .transitions = {{.from = kAnyState,
                                   .to = "Hit Reaction",
                                   .conditions = {{.parameter = "Hit"}},
                                   .canTransitionToSelf = true}}}},
  };
  AnimatorPlayer animator(controller);
  animator.Update(0.5f);
  animator.SetTrigger("Hit");
  animator.Update(0.25f);
  // The clip stood at 0.5 and the restart sets it to exactly 0: the 0.25 s of the update that
  // takes a transition is not given to the state it enters.
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalisedTime, 0.0f);
  EXPECT_FALSE(animator.GetBool("Hit"));
}

TEST_F(AnimatorTest, AnyStateTransitionsComeBeforeTheStatesOwn) {
  // Both transitions hold in Idle. The one to Shoot is listed earlier in SoldierController, so
  // list order is not what decides: transitions from any state are tried first.
  animator.SetTrigger("Shoot");
  animator.SetTrigger("HitReaction");
  Step(animator, 0.1f);
  EXPECT_EQ(CurrentState(animator), "Hit Reaction");
  EXPECT_TRUE(animator.GetBool("Shoot")) << "only the taken transition's triggers are consumed";
}

TEST_F(AnimatorTest, ExitTimeLeavesWhenReachedAndNotBefore) {
  animator.Play("Reload");  // 2 s clip, leaves for Shoot at 0.75
  // 5 * 0.25 s = 1.25 s of 2 s is 0.625, short of 0.75. The sixth step gives 1.5 / 2 = 0.75, and
  // reaching the exit time exactly is enough.
  for (int i = 0; i < 5; ++i) Step(animator, 0.25f);
  EXPECT_EQ(CurrentState(animator), "Reload");
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalisedTime, 0.625f);
  Step(animator, 0.25f);
  EXPECT_EQ(CurrentState(animator), "Shoot");
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalisedTime, 0.0f);
}

TEST_F(AnimatorTest, ExitTimeTransitionBlendsIntoItsTarget) {
  animator.SetTrigger("HitReaction");
  Step(animator, 0.1f);
  ASSERT_EQ(CurrentState(animator), "Hit Reaction");
  Step(animator, 0.5f);  // the 0.5 s clip ends: the blend to Idle starts
  ASSERT_TRUE(animator.IsInTransition(0));
  EXPECT_EQ(CurrentState(animator), "Hit Reaction") << "the state being left stays current during a blend";
  EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).name, "Idle");

  // A blend is not interrupted; the trigger waits for its end.
  animator.SetTrigger("Shoot");
  Step(animator, 0.125f);
  EXPECT_TRUE(animator.IsInTransition(0));
  Step(animator, 0.125f);
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_EQ(CurrentState(animator), "Idle");
  // The target plays during the blend: two steps of 0.125 s give 0.25 / 2 = 0.125. The update that
  // started the blend gave it nothing.
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalisedTime, 0.125f) << "0.25 s of a 2 s clip";
  EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).name.empty());
  Step(animator, 0.1f);
  EXPECT_EQ(CurrentState(animator), "Shoot");
}

// The exit point comes round at 0.5, 1.5 and so on, and the transition needs its condition true in
// the update that crosses one. A condition that turns true just after a crossing waits for the
// next loop.
TEST(AnimatorExitTime, OnALoopIsMetOnceInEveryLoop) {
  AnimatorController controller{
      .parameters = {{.name = "Done", .kind = Kind::Bool}},
      .layers =
          {{.states = {{.name = "Walk", .length = 1.0f, .loop = true}, {.name = "Stop"}},
            .transitions = {{.from = "Walk", .to = "Stop", .conditions = {{.parameter = "Done"}}, .exitTime = 0.5f}}}},
  };
  AnimatorPlayer animator(controller);
  animator.Update(0.75f);  // crosses 0.5 with the condition false
  animator.SetBool("Done", true);
  animator.Update(0.5f);  // 1.25: not at the exit point of this loop yet
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  animator.Update(0.5f);  // 1.75: crossed 1.5
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Stop"));
}

TEST(AnimatorConditions, OnNumbers) {
  struct Case {
    const char* name;
    Kind kind;
    Mode mode;
    float threshold;
    float value;
    bool leaves;
  };
  const Case cases[] = {
      {"float above", Kind::Float, Mode::Greater, 0.5f, 0.6f, true},
      {"float equal is not above", Kind::Float, Mode::Greater, 0.5f, 0.5f, false},
      {"float below", Kind::Float, Mode::Less, 0.5f, 0.4f, true},
      {"float above is not below", Kind::Float, Mode::Less, 0.5f, 0.6f, false},
      {"int above", Kind::Int, Mode::Greater, 2.0f, 3.0f, true},
      {"int below", Kind::Int, Mode::Less, 2.0f, 3.0f, false},
      {"int equals", Kind::Int, Mode::Equals, 2.0f, 2.0f, true},
      {"int differs", Kind::Int, Mode::Equals, 2.0f, 3.0f, false},
      {"int not equal", Kind::Int, Mode::NotEquals, 2.0f, 3.0f, true},
      {"int not equal, but equal", Kind::Int, Mode::NotEquals, 2.0f, 2.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimatorController numbers{
        .parameters = {{.name = "Value", .kind = c.kind}},
        .layers =
            {{.states = {{.name = "From"}, {.name = "To"}},
              .transitions = {{.from = "From",
                               .to = "To",
                               .conditions = {{.parameter = "Value", .mode = c.mode, .threshold = c.threshold}}}}}},
    };
    AnimatorPlayer machine(numbers);
    // The setter has to match the parameter's kind: a mismatched one warns and writes nothing, and
    // the case would test the default value instead.
    if (c.kind == Kind::Float) {
      machine.SetFloat("Value", c.value);
    } else {
      machine.SetInteger("Value", static_cast<int>(c.value));
    }
    machine.Update(0.1f);
    EXPECT_EQ(machine.GetCurrentAnimatorStateInfo(0).IsName("To"), c.leaves);
  }
}

TEST(AnimatorConditions, EveryOneMustHold) {
  AnimatorController both{
      .parameters = {{.name = "Armed", .kind = Kind::Bool}, {.name = "Go", .kind = Kind::Trigger}},
      .layers = {{.states = {{.name = "From"}, {.name = "To"}},
                  .transitions =
                      {{.from = "From", .to = "To", .conditions = {{.parameter = "Go"}, {.parameter = "Armed"}}}}}},
  };
  AnimatorPlayer machine(both);
  machine.SetTrigger("Go");
  machine.Update(0.1f);
  EXPECT_TRUE(machine.GetCurrentAnimatorStateInfo(0).IsName("From"));
  EXPECT_TRUE(machine.GetBool("Go")) << "a transition not taken consumes nothing";
  // Go is still pending from before, so Armed alone completes the pair and the trigger need not be
  // set again.
  machine.SetBool("Armed", true);
  machine.Update(0.1f);
  EXPECT_TRUE(machine.GetCurrentAnimatorStateInfo(0).IsName("To"));
}

TEST_F(AnimatorTest, EventsFireOnceWhenTheirTimeIsCrossed) {
  animator.Play("Shoot");  // 1 s loop: enable at 0.25, disable at 0.75
  // Totals after the steps are 0.2, 0.3, 0.6, 0.9, 1.3, 1.8 and 1.8; the events lie at 0.25, 0.75,
  // 1.25 and 1.75, and a step of zero crosses none.
  EXPECT_THAT(Step(animator, 0.2f), IsEmpty());
  EXPECT_THAT(Step(animator, 0.1f), ElementsAre("WeaponIkEnable"));
  EXPECT_THAT(Step(animator, 0.3f), IsEmpty());
  EXPECT_THAT(Step(animator, 0.3f), ElementsAre("WeaponIkDisable"));
  // Across the loop wrap, 0.9 -> 1.3, in the order crossed.
  EXPECT_THAT(Step(animator, 0.4f), ElementsAre("WeaponIkEnable"));
  EXPECT_THAT(Step(animator, 0.5f), ElementsAre("WeaponIkDisable"));
  EXPECT_THAT(Step(animator, 0.0f), IsEmpty());
}

TEST_F(AnimatorTest, OneStepOverAWrapFiresInTheOrderCrossed) {
  animator.Play("Shoot", 0, 0.5f);
  // From 0.5 to 1.3 the step passes 0.75 and then 1.25, so the event that comes later in the clip
  // fires first.
  EXPECT_THAT(Step(animator, 0.8f), ElementsAre("WeaponIkDisable", "WeaponIkEnable"));
}

TEST_F(AnimatorTest, ABigStepFiresEachEventAtMostOnceAndEndsInTheRightOrder) {
  animator.Play("Shoot", 0, 0.5f);
  // 3.6 loops in one update: only the last loop's worth fires, ending with the latest crossing.
  EXPECT_THAT(Step(animator, 3.6f), ElementsAre("WeaponIkEnable", "WeaponIkDisable"));
  // Time runs on in full, 0.5 + 3.6 = 4.1, although events came from the last loop's length alone,
  // 3.1 to 4.1, with crossings at 3.25 and 3.75.
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalisedTime, 4.1f);
  // A state that does not loop plays all of a big step: its event is not skipped.
  animator.Play("Reload");
  // 5 s of the 2 s clip is 2.5. Looking back one clip length would cover 1.5 to 2.5 and miss the
  // event at 0.5. The step also passes the exit at 0.75, but Shoot, entered in this update, fires
  // no events yet.
  EXPECT_THAT(Step(animator, 5.0f), ElementsAre("PlayReloadSfx"));
}

// Beyond 2^53 normalised time a loop number plus one is the same number; beyond the float range
// the time is infinite. Updates there end, and the machine keeps running.
TEST_F(AnimatorTest, HugeAndInfiniteSpeedsEndEveryUpdate) {
  for (float speed : {1e18f, std::numeric_limits<float>::max()}) {
    SCOPED_TRACE(speed);
    animator.Play("Shoot", 0, 0.5f);
    // Shoot's time advances by both factors: 1e18 * 1e20 = 1e38 still fits a float, while the
    // largest float times 1e20 is beyond its range.
    animator.SetFloat("AimRate", 1e20f);
    animator.SetSpeed(speed);
    // The first frame jumps from 0.5; the later ones start from a time that is already huge or
    // infinite.
    for (int frame = 0; frame < 3; ++frame) Step(animator, 1.0f / 60.0f);
    // 1e16 lies above 2^53, about 9.007e15, so this confirms that the time really is in the range
    // meant; infinity passes too.
    EXPECT_GE(animator.GetCurrentAnimatorStateInfo(0).normalisedTime, 1e16f);
    animator.SetTrigger("Locomotion");
    Step(animator, 1.0f / 60.0f);
    EXPECT_EQ(CurrentState(animator), "Idle");
  }
}

TEST_F(AnimatorTest, EventAtTheEntryTimeFiresOnTheFirstUpdate) {
  // The entry time counts as crossed in the first update, so an event placed exactly there is not
  // lost; the next update, from 0.35, does not repeat it.
  animator.Play("Shoot", 0, 0.25f);
  EXPECT_THAT(Step(animator, 0.1f), ElementsAre("WeaponIkEnable"));
  EXPECT_THAT(Step(animator, 0.1f), IsEmpty());
}

TEST_F(AnimatorTest, EventsCarryTheirArgument) {
  animator.Play("Reload");
  std::array<const AnimationEvent*, 4> events{};
  // This overload fills the span and returns how many events it wrote. 1.5 s of the 2 s clip goes
  // from 0 to 0.75 and crosses 0.5.
  ASSERT_EQ(animator.Update(1.5f, events), 1u);
  EXPECT_EQ(events[0]->method, "PlayReloadSfx");
  EXPECT_EQ(std::get<int>(events[0]->argument), 2);
}

TEST_F(AnimatorTest, EventsBeyondTheOutputSpanAreDroppedWithAWarning) {
  animator.Play("Shoot", 0, 0.5f);
  std::array<const AnimationEvent*, 1> events{};
  // Two events are crossed, at 0.75 and 1.25, with room for one: the first crossed is kept, and
  // the result counts what was written, not what was found.
  ASSERT_EQ(animator.Update(0.8f, events), 1u);
  EXPECT_EQ(events[0]->method, "WeaponIkDisable");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "dropped"));
}

TEST_F(AnimatorTest, SinkMayDriveTheMachineForTheNextUpdate) {
  animator.Play("Shoot");
  int nested = 0;
  // The event at 0.25 calls back in the middle of this update. The trigger it sets waits for the
  // next update, and the inner Update is refused; had it run, the time would be 1.3, not 0.3.
  animator.Update(0.3f, [&](const AnimationEvent&) {
    animator.SetTrigger("Locomotion");
    animator.Update(1.0f, [&](const AnimationEvent&) { ++nested; });
  });
  EXPECT_EQ(nested, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "nested update is skipped"));
  EXPECT_EQ(CurrentState(animator), "Shoot");
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalisedTime, 0.3f);
  Step(animator, 0.1f);
  EXPECT_EQ(CurrentState(animator), "Idle");
}

TEST_F(AnimatorTest, SpeedsScaleStateTimeAndBlends) {
  animator.Play("Shoot");
  animator.SetSpeed(2.0f);
  // The factors multiply: 0.25 s * 2 * 0.5 = 0.25 of the 1 s clip.
  animator.SetFloat("AimRate", 0.5f);  // the state's own multiplier
  Step(animator, 0.25f);
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalisedTime, 0.25f);

  animator.SetSpeed(0.0f);  // a paused soldier
  Step(animator, 1.0f);
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalisedTime, 0.25f);
  // A negative speed is clamped to 0, so time cannot run backwards.
  animator.SetSpeed(-1.0f);
  EXPECT_EQ(animator.Speed(), 0.0f);

  animator.SetSpeed(1.0f);
  animator.SetEnabled(false);
  Step(animator, 1.0f);
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalisedTime, 0.25f);
}

TEST_F(AnimatorTest, DampedFloatApproachesItsTargetWithoutOvershoot) {
  // The idle soldier's call: toward 0 with damping 3 s and ten frame times per step.
  animator.SetFloat("Blend", 1.0f);
  float previous = 1.0f;
  for (int i = 0; i < 30; ++i) {
    // Target, damping time and time step; each call moves the value one step, with no Update
    // between. The strict comparison below also fails if the value stalls.
    animator.SetFloat("Blend", 0.0f, 3.0f, 0.2f);
    const float now = animator.GetFloat("Blend");
    ASSERT_LT(now, previous) << "step " << i;
    ASSERT_GE(now, 0.0f) << "step " << i;
    previous = now;
  }
  EXPECT_GT(previous, 0.05f) << "6 s of a 3 s damping is close but not there";
  EXPECT_LT(previous, 0.15f);
  for (int i = 0; i < 100; ++i) animator.SetFloat("Blend", 0.0f, 3.0f, 0.2f);
  EXPECT_NEAR(animator.GetFloat("Blend"), 0.0f, 1e-4f);
}

TEST_F(AnimatorTest, DampedFloatKeepsItsSpeedUntilAPlainWrite) {
  AnimatorController twin = SoldierController();
  AnimatorPlayer other(twin);
  for (AnimatorPlayer* a : {&animator, &other}) {
    for (int i = 0; i < 5; ++i) a->SetFloat("Blend", 1.0f, 0.5f, 0.02f);
  }
  // The write leaves the value alone and resets the stored speed, so this player starts from rest
  // while its twin is still moving: after one equal call it must lag behind.
  animator.SetFloat("Blend", animator.GetFloat("Blend"));  // same value, speed dropped
  animator.SetFloat("Blend", 1.0f, 0.5f, 0.02f);
  other.SetFloat("Blend", 1.0f, 0.5f, 0.02f);
  EXPECT_LT(animator.GetFloat("Blend"), other.GetFloat("Blend"));

  const float before = animator.GetFloat("Blend");
  animator.SetFloat("Blend", 1.0f, 0.5f, 0.0f);
  EXPECT_EQ(animator.GetFloat("Blend"), before) << "no time, no move";
}

TEST_F(AnimatorTest, IdsAndNamesReachTheSameParameter) {
  constexpr int kAmmo = AnimatorPlayer::StringToHash("Ammo");
  animator.SetInteger(kAmmo, 7);
  EXPECT_EQ(animator.GetInteger("Ammo"), 7);
  animator.SetBool(std::string("Scared"), true);
  EXPECT_TRUE(animator.GetBool(AnimatorPlayer::StringToHash("Scared")));
}

TEST(AnimatorHash, IsStable) {
  // Ids are written into content and compared across builds, so the function must never change.
  static_assert(AnimatorPlayer::StringToHash("") == static_cast<int>(2166136261u));
  EXPECT_EQ(AnimatorPlayer::StringToHash("Blend"), static_cast<int>(0xddb6c378u));
  EXPECT_NE(AnimatorPlayer::StringToHash("Shoot"), AnimatorPlayer::StringToHash("shoot"));
}

TEST_F(AnimatorTest, UnknownOrMismatchedNamesWarnOnceAndChangeNothing) {
  animator.SetFloat("Speed", 2.0f);
  animator.SetFloat("Speed", 3.0f);
  animator.SetTrigger(12345);
  animator.SetFloat("Scared", 1.0f);  // a Bool
  animator.SetInteger("Blend", 1);    // a Float
  EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
  EXPECT_FALSE(animator.GetBool("Scared"));
  EXPECT_EQ(animator.GetFloat("Blend"), 0.0f);
  // Five bad writes and a bad read give four warnings: Speed is used three times and reported
  // once; the id, Scared and Blend add one each.
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no parameter \"Speed\""));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no parameter with id 12345"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Scared\" is a Bool, not a Float"));

  animator.Play("Run");
  animator.Play("Idle", 3);
  EXPECT_EQ(CurrentState(animator), "Idle");
  // Layer numbers out of range, negative ones included, get an empty answer.
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(2).name.empty());
  EXPECT_FALSE(animator.IsInTransition(-1));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no state \"Run\""));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no layer 3"));
  Step(animator, 0.1f);
  EXPECT_EQ(CurrentState(animator), "Idle");
}

TEST_F(AnimatorTest, PlayJumpsAndEndsABlend) {
  animator.SetTrigger("HitReaction");
  Step(animator, 0.1f);
  Step(animator, 0.5f);
  ASSERT_TRUE(animator.IsInTransition(0));
  // Play ends the blend at once, with no Update, and sets the time to 0.5. The event at that point
  // comes with the next update, as the entry time counts as crossed.
  animator.Play(AnimatorPlayer::StringToHash("Reload"), 0, 0.5f);
  EXPECT_FALSE(animator.IsInTransition(0));
  const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Reload"));
  EXPECT_EQ(info.nameHash, AnimatorPlayer::StringToHash("Reload"));
  EXPECT_EQ(info.normalisedTime, 0.5f);
  EXPECT_EQ(info.length, 2.0f);
  EXPECT_FALSE(info.loop);
  EXPECT_THAT(Step(animator, 0.1f), ElementsAre("PlayReloadSfx"));
}

TEST_F(AnimatorTest, RootMotionIsAFlagForTheMover) {
  EXPECT_FALSE(animator.ApplyRootMotion());
  animator.SetApplyRootMotion(true);
  EXPECT_TRUE(animator.ApplyRootMotion());
}

}  // namespace
}  // namespace engine
