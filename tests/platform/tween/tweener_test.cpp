// Tweens: easing curves, timing with delays and loops, sequences, kills, pause and restart, the
// two clocks, and tweens whose target goes away.
#include "platform/tween/tweener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/tween/tween_shortcuts.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::Vec3;
using engine::Vec4;
using platform::tween::Clock;
using platform::tween::Ease;
using platform::tween::Evaluate;
using platform::tween::LoopType;
using platform::tween::Property;
using platform::tween::Scramble;
using platform::tween::Tween;
using platform::tween::Tweener;

// Tests tweening from the bottom up: first the easing function alone, then tweens that a Tweener
// runs on the world's frames. Most tweens here drive a Slider's float through ValueTo, which makes
// them linear, so an expected value is simply the elapsed share of the distance. Run advances the
// world, the Tweener writes the values, and the returned Tween handle tells whether a tween still
// lives. Loops, sequences, text, rotations and callbacks build on the same pattern.
constexpr float kTolerance = 1e-3f;

// One sample on one curve. The name becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores.
struct EaseCase {
  const char* name;
  Ease ease;
  float t;
  float expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, FollowsItsCurve) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, kTolerance);
  // The ends are compared exactly, unlike the sample above, so that a finished tween lands on its
  // end value without a remainder.
  EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
  EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
  EXPECT_EQ(Evaluate(c.ease, -2.0f), 0.0f);  // outside 0..1 the ends hold
  EXPECT_EQ(Evaluate(c.ease, 3.0f), 1.0f);
}

// The samples follow from the curves' formulas. InOutQuad at 0.25 is 2 * 0.0625 = 0.125, and
// InOutCubic at 0.75 is 1 - 0.5^3 / 2 = 0.9375. An Out curve mirrors its In curve, so OutBack at
// 0.5 is 1 - (-0.0876975). The InOut curves pass through 0.5 at half time.
INSTANTIATE_TEST_SUITE_P(Curves, EaseTest,
                         ::testing::Values(EaseCase{"Linear", Ease::Linear, 0.3f, 0.3f},
                                           EaseCase{"InSine", Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
                                           EaseCase{"OutSine", Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
                                           EaseCase{"InOutSine", Ease::InOutSine, 0.25f, 0.1464466f},
                                           EaseCase{"InQuad", Ease::InQuad, 0.5f, 0.25f},
                                           EaseCase{"OutQuad", Ease::OutQuad, 0.5f, 0.75f},
                                           EaseCase{"InOutQuad", Ease::InOutQuad, 0.25f, 0.125f},
                                           EaseCase{"InCubic", Ease::InCubic, 0.5f, 0.125f},
                                           EaseCase{"OutCubic", Ease::OutCubic, 0.5f, 0.875f},
                                           EaseCase{"InOutCubic", Ease::InOutCubic, 0.75f, 0.9375f},
                                           // Back curves pull back past the start and overshoot the end.
                                           EaseCase{"InBack", Ease::InBack, 0.5f, -0.0876975f},
                                           EaseCase{"OutBack", Ease::OutBack, 0.5f, 1.0876975f},
                                           EaseCase{"InOutBack", Ease::InOutBack, 0.5f, 0.5f},
                                           EaseCase{"InOutElastic", Ease::InOutElastic, 0.5f, 0.5f}),
                         [](const auto& param) { return std::string(param.param.name); });

// Samples 0.01 to 0.99, since the ends are fixed at 0 and 1. The extremes begin at 0 and 1, so
// only a value clearly outside that range can satisfy the checks.
TEST(EaseTest, ElasticCurvesSwingPastTheirEnds) {
  float lowest = 0.0f, highest = 1.0f;
  for (int i = 1; i < 100; ++i) {
    lowest = std::min(lowest, Evaluate(Ease::InElastic, static_cast<float>(i) / 100.0f));
    highest = std::max(highest, Evaluate(Ease::OutElastic, static_cast<float>(i) / 100.0f));
  }
  EXPECT_LT(lowest, -0.01f);
  EXPECT_GT(highest, 1.01f);
}

// A float on a component, so tweens have a live owner.
class Slider : public engine::Behaviour {
public:
  float value = 0.0f;
};

class TweenerTest : public testing_support::WorldFixture {
protected:
  TweenerTest() : holder(world.CreateObject("Holder")), slider(holder.AddComponent<Slider>()) {}

  // A linear tween of the slider's value.
  Tween ValueTo(Slider& target, float end, float duration) {
    // The getter and setter receive the target as a void pointer and cast it back, so the pointer
    // stored here must really be a Slider. The float is spread over a Vec4 for reading, and only x
    // is written back.
    const Property property{&target, target.Id(),
                            [](const void* t) { return Vec4(static_cast<const Slider*>(t)->value); },
                            [](void* t, Vec4 v) { static_cast<Slider*>(t)->value = v.x; }};
    return tweens.To(property, Vec4(end), duration).SetEase(Ease::Linear);
  }
  // Frames of 0.02 s until `seconds` have passed since the last call.
  void Run(double seconds) { StepSeconds(seconds); }

  Tweener tweens{world};
  // Members are initialised in the order they are declared, and the slider is added to the holder,
  // so holder must stay above slider.
  engine::GameObject& holder;
  Slider& slider;
};

TEST_F(TweenerTest, AValueTweenReachesItsEndOnTimeAndCallsBackOnce) {
  int completions = 0;
  Tween tween = ValueTo(slider, 10.0f, 1.0f).OnComplete([&] { ++completions; });
  Run(0.5);
  EXPECT_NEAR(slider.value, 5.0f, kTolerance);
  EXPECT_TRUE(tween.IsPlaying());
  // 0.98 s in total, one frame short of the end, so the callback must not have come yet. The next
  // frame completes the tween.
  Run(0.48);
  EXPECT_EQ(completions, 0);
  Run(0.02);
  EXPECT_NEAR(slider.value, 10.0f, kTolerance);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());  // released once done
  Run(1.0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenerTest, TheStartValueIsTakenWhenTheDelayEnds) {
  Tween tween = ValueTo(slider, 10.0f, 1.0f).SetDelay(0.5f);
  slider.value = 2.0f;  // changed before the tween starts
  Run(0.4);
  EXPECT_EQ(slider.value, 2.0f);
  slider.value = 6.0f;
  Run(0.6);  // 0.5 s into the tween
  // The delay ends at 0.5 s with the value at 6, and halfway from 6 to 10 is 8. A start taken when
  // the tween was made would give 5, and one taken after the first change would give 6.
  EXPECT_NEAR(slider.value, 8.0f, kTolerance);
  // The delay is not part of the duration.
  EXPECT_NEAR(tween.Duration(), 1.0f, kTolerance);
}

TEST_F(TweenerTest, ARelativeTweenEndsAtTheStartPlusItsValueAndFromOverridesTheStart) {
  slider.value = 3.0f;
  ValueTo(slider, 4.0f, 1.0f).SetRelative();
  Run(1.0);
  // Relative: the start of 3 plus 4 gives 7.
  EXPECT_NEAR(slider.value, 7.0f, kTolerance);
  ValueTo(slider, 0.0f, 1.0f).From(Vec4(20.0f));
  Run(0.5);
  // Halfway from 20 to 0. Without From the tween would start at the current 7 and stand at 3.5.
  EXPECT_NEAR(slider.value, 10.0f, kTolerance);
}

// `at` counts from the end of the delay, and `active` tells whether the handle should still refer
// to a living tween at that time.
struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  double at;  // [s]
  float expected;
  bool active;
};

class TweenLoopTest : public TweenerTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, LoopsRestartOrTurn) {
  const LoopCase& c = GetParam();
  Tween tween = ValueTo(slider, 10.0f, 1.0f).SetLoops(c.loops, c.type).SetDelay(0.5f);
  Run(0.5 + c.at);  // the delay is waited once, before the first loop
  EXPECT_NEAR(slider.value, c.expected, kTolerance);
  EXPECT_EQ(tween.IsActive(), c.active);
}

// At 1.24 s the second loop is 0.24 s old: Restart gives 2.4, and Yoyo, running back, gives 10 -
// 2.4 = 7.6. An even number of Yoyo loops ends at the start value, an odd number at the end value.
// After 101 full loops an endless Yoyo is again running back. The finished cases look 0.04 s past
// the end.
INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest,
                         ::testing::Values(LoopCase{"RestartSecondLoop", 2, LoopType::Restart, 1.24, 2.4f, true},
                                           LoopCase{"RestartDone", 2, LoopType::Restart, 2.04, 10.0f, false},
                                           LoopCase{"YoyoSecondLoopRunsBack", 2, LoopType::Yoyo, 1.24, 7.6f, true},
                                           LoopCase{"YoyoDoneAtTheStart", 2, LoopType::Yoyo, 2.04, 0.0f, false},
                                           LoopCase{"YoyoThreeEndsAtTheEnd", 3, LoopType::Yoyo, 3.04, 10.0f, false},
                                           LoopCase{"EndlessRestart", -1, LoopType::Restart, 100.24, 2.4f, true},
                                           LoopCase{"EndlessYoyo", -1, LoopType::Yoyo, 101.24, 7.6f, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TweenerTest, ASequencePlaysItsPartsInOrderWithIntervalsInsertsAndCallbacks) {
  Slider& second = holder.AddComponent<Slider>();
  Slider& third = holder.AddComponent<Slider>();
  std::vector<std::string> calls;
  Tween sequence = tweens.Sequence();
  // Append places a part at the current end, while Insert takes a time from the sequence's
  // beginning. The length is 1 + 0.5 + 1 = 2.5 s: the callback takes no time, and the inserted
  // part runs from 0.25 to 0.75 s, inside what is already there.
  sequence.Append(ValueTo(slider, 10.0f, 1.0f))
      .AppendInterval(0.5f)
      .AppendCallback([&] { calls.push_back("middle"); })
      .Append(ValueTo(second, 10.0f, 1.0f))
      .Insert(0.25f, ValueTo(third, 4.0f, 0.5f))
      .OnComplete([&] { calls.push_back("done"); });
  EXPECT_NEAR(sequence.Duration(), 2.5f, kTolerance);
  Run(0.5);
  EXPECT_NEAR(slider.value, 5.0f, kTolerance);
  // The inserted part is 0.25 s into its 0.5 s, so it is halfway to 4.
  EXPECT_NEAR(third.value, 2.0f, kTolerance);
  EXPECT_EQ(second.value, 0.0f);
  Run(1.0);  // 1.5 s: the interval is over
  EXPECT_NEAR(slider.value, 10.0f, kTolerance);
  EXPECT_NEAR(third.value, 4.0f, kTolerance);
  EXPECT_EQ(calls, std::vector<std::string>{"middle"});
  Run(0.5);
  EXPECT_NEAR(second.value, 5.0f, kTolerance);
  Run(0.5);
  EXPECT_NEAR(second.value, 10.0f, kTolerance);
  EXPECT_EQ(calls, (std::vector<std::string>{"middle", "done"}));
  EXPECT_EQ(tweens.ActiveCount(), 0);  // the sequence took its parts with it
}

TEST_F(TweenerTest, APartOfASequenceThatFinishedLeavesItsValueToThePartsStillPlaying) {
  // Two parts on one value: the short one ends first and must not hold the value at its end.
  Tween sequence = tweens.Sequence();
  sequence.Insert(0.0f, ValueTo(slider, 20.0f, 2.0f)).Insert(0.0f, ValueTo(slider, 5.0f, 0.5f).From(Vec4(0.0f)));
  Run(0.4);
  EXPECT_NEAR(slider.value, 4.0f, kTolerance);  // the later part wins while both play
  Run(0.6);
  // Halfway through the long part, 20 / 2 = 10. If the short part, over since 0.5 s, still wrote
  // its end, the value would be 5.
  EXPECT_NEAR(slider.value, 10.0f, kTolerance);
  Run(1.0);
  EXPECT_NEAR(slider.value, 20.0f, kTolerance);
}

TEST_F(TweenerTest, AnEndlessSequenceWaitsItsDelayOnceAndRestartsEachRepetitionFromItsBeginning) {
  // The flares of the menu: move out, pause, and again, after a start delay.
  int passes = 0;
  Tween sequence = tweens.Sequence();
  // One repetition lasts 2 + 4 = 6 s. The callback sits at its very end, so passes counts finished
  // repetitions.
  sequence.Append(ValueTo(slider, 10.0f, 2.0f)).AppendInterval(4.0f).AppendCallback([&] { ++passes; });
  sequence.SetDelay(2.0f).SetLoops(-1);
  Run(2.0 + 1.0);
  EXPECT_NEAR(slider.value, 5.0f, kTolerance);
  Run(5.0);  // 8 s: the first repetition ended, the second is at its start
  EXPECT_EQ(passes, 1);
  // The delay of 2 s and one repetition of 6 s make 8 s, so the value is back at its start instead
  // of holding 10.
  EXPECT_NEAR(slider.value, 0.0f, kTolerance);
  Run(1.0);  // no second delay
  EXPECT_NEAR(slider.value, 5.0f, kTolerance);
  Run(11.0);
  // 20 s have passed. Without the delay that is 18 s, or three repetitions of 6 s.
  EXPECT_EQ(passes, 3);
}

TEST_F(TweenerTest, KillsEndTweensWithOrWithoutCompletingThem) {
  Slider& other = holder.AddComponent<Slider>();
  int completions = 0;
  Tween plain = ValueTo(slider, 10.0f, 1.0f).OnComplete([&] { ++completions; });
  Run(0.5);
  plain.Kill();
  Run(1.0);
  // A plain kill leaves the value where it was, halfway, and does not call back.
  EXPECT_NEAR(slider.value, 5.0f, kTolerance);
  EXPECT_EQ(completions, 0);

  Tween completed = ValueTo(slider, 10.0f, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completions; });
  // Killed while still waiting out its delay. Completing must nevertheless jump to the end value
  // and call back.
  completed.Kill(/*complete=*/true);
  EXPECT_NEAR(slider.value, 10.0f, kTolerance);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(completed.IsActive());

  ValueTo(slider, 1.0f, 1.0f);
  ValueTo(slider, 2.0f, 1.0f).SetDelay(0.5f);
  ValueTo(other, 3.0f, 1.0f);
  // Tweens are found by their target, and the one still in its delay counts too. The tween on the
  // other slider survives.
  EXPECT_EQ(tweens.KillTarget(&slider), 2);
  EXPECT_EQ(tweens.ActiveCount(), 1);
  // Returns how many tweens were ended, here the one left over, which is taken to its end value of
  // 3 first.
  EXPECT_EQ(tweens.KillAll(/*complete=*/true), 1);
  EXPECT_NEAR(other.value, 3.0f, kTolerance);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenerTest, PausePlayAndRestartFromTheBeginning) {
  // Without SetAutoKill(false) the tween would be released on completion, and the handle could not
  // restart it.
  Tween tween = ValueTo(slider, 10.0f, 1.0f).SetDelay(0.2f).SetAutoKill(false);
  Run(0.7);
  tween.Pause();
  Run(1.0);
  // 0.7 s less the delay of 0.2 s is 0.5 s of movement. The paused second after it adds nothing.
  EXPECT_NEAR(slider.value, 5.0f, kTolerance);
  tween.Play();
  Run(0.5);
  EXPECT_NEAR(slider.value, 10.0f, kTolerance);
  EXPECT_TRUE(tween.IsActive());  // kept for a restart
  EXPECT_FALSE(tween.IsPlaying());
  tween.Restart();
  EXPECT_EQ(slider.value, 0.0f);  // the start value at once
  Run(0.2);
  EXPECT_EQ(slider.value, 0.0f);  // the delay again
  Run(0.5);
  EXPECT_NEAR(slider.value, 5.0f, kTolerance);
}

TEST_F(TweenerTest, RealTimeTweensRunWhileGameTimeStands) {
  Slider& other = holder.AddComponent<Slider>();
  ValueTo(slider, 10.0f, 1.0f);
  ValueTo(other, 10.0f, 1.0f).SetClock(Clock::Real);
  // A time scale of 0 stops game time, which ValueTo's tweens follow by default. Only the tween
  // set to the real clock moves on during the frames that follow.
  world.time.timeScale = 0.0f;
  Run(0.5);
  EXPECT_EQ(slider.value, 0.0f);
  EXPECT_NEAR(other.value, 5.0f, kTolerance);
}

TEST_F(TweenerTest, ATweenWhoseTargetIsDestroyedEndsWithoutCallingBack) {
  engine::GameObject& panel = world.CreateObject("Panel");
  auto& image = panel.AddComponent<engine::Image>();
  int completions = 0;
  Tween fade = platform::tween::Fade(tweens, image, 0.0f, 1.0f).OnComplete([&] { ++completions; });
  Run(0.2);
  world.Destroy(panel);
  // Runs well past the fade's 1 s, so a completion that came late would be noticed as well.
  Run(2.0);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenerTest, TextIsWrittenCharacterByCharacterOverWhatWasThereOrOverNumerals) {
  engine::GameObject& label = world.CreateObject("Coins");
  auto& text = label.AddComponent<engine::Text>();
  text.text = "abcdef";
  tweens.TextTo(text, "1234", 1.0f).SetEase(Ease::Linear);
  Run(0.5);
  // Half of four characters are written, so "12" replaces "ab" and the rest of the old text stays
  // until the end, when the text shrinks to the new length.
  EXPECT_EQ(text.text, "12cdef");
  Run(0.5);
  EXPECT_EQ(text.text, "1234");

  tweens.TextTo(text, "98765", 1.0f, Scramble::Numerals).SetEase(Ease::Linear);
  Run(0.4);
  // 0.4 of five characters is two written ones. The text already has its final length, though the
  // old one had four characters, and the places not yet written hold digits.
  ASSERT_EQ(text.text.size(), 5u);
  EXPECT_EQ(text.text.substr(0, 2), "98");
  EXPECT_EQ(text.text.find_first_not_of("0123456789"), std::string::npos);
  Run(0.6);
  EXPECT_EQ(text.text, "98765");
}

TEST_F(TweenerTest, RotationsTurnAboutTheObjectsOwnAxes) {
  engine::GameObject& rotor = world.CreateObject("Rotor");
  rotor.transform().SetLocalRotation(engine::Euler({90.0f, 0.0f, 0.0f}));
  tweens.RotateBy(rotor.transform(), {0.0f, 0.0f, 360.0f}, 4.0f).SetEase(Ease::Linear).SetLoops(-1);
  Run(1.0);
  // A turn about the object's own axes is multiplied on the right of the start rotation. 360
  // degrees in 4 s makes a quarter turn after 1 s.
  const engine::Quat expected = engine::Euler({90.0f, 0.0f, 0.0f}) * engine::Euler({0.0f, 0.0f, 90.0f});
  // A quaternion and its negative describe the same rotation, so the sign of the dot product is
  // dropped; 1 means the rotations are equal.
  EXPECT_NEAR(std::abs(glm::dot(rotor.transform().LocalRotation(), expected)), 1.0f, 1e-4f);
}

TEST_F(TweenerTest, ACallbackMayStartAndKillTweensDuringTheUpdate) {
  Slider& other = holder.AddComponent<Slider>();
  Tween follower;
  // The callback runs inside the tweener's update. It adds a tween and kills by the target of the
  // tween just completing, so the update must cope with its tweens changing meanwhile. The
  // follower is captured by reference so that the test can check it afterwards.
  ValueTo(slider, 1.0f, 0.1f).OnComplete([&] {
    follower = ValueTo(other, 10.0f, 1.0f);
    tweens.KillTarget(&slider);
  });
  Run(0.1);
  EXPECT_TRUE(follower.IsActive());
  EXPECT_EQ(other.value, 0.0f);  // a tween made during the update starts next frame
  Run(0.5);
  EXPECT_NEAR(other.value, 5.0f, kTolerance);
}

}  // namespace
