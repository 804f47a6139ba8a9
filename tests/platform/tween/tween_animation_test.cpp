// The tween animation component: authored tweens that play on start or when restarted, and
// copies that animate on their own.
#include "platform/tween/tween_animation.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "tests/support/world_fixture.h"

namespace {

using platform::tween::AnimationType;
using platform::tween::Ease;
using platform::tween::TweenAnimation;

// Checks tweens that are set up as component fields rather than in code: they start on their own
// or wait for a restart, can be paused, and run separately in each copy of a template. FadeImage
// prepares an image that waits for Restart, Alpha reads the result back from the image's colour,
// and StepSeconds moves time on between the checks.
class TweenAnimationTest : public testing_support::WorldFixture {
protected:
  // A full-screen fade image, as on the level's start: opaque, fading out in 1 s when restarted.
  TweenAnimation& FadeImage(engine::GameObject& object) {
    object.AddComponent<engine::Image>();
    auto& fade = object.AddComponent<TweenAnimation>();
    fade.animationType = AnimationType::Fade;
    fade.endValue = engine::Vec4(0.0f);
    fade.duration = 1.0f;
    fade.ease = Ease::Linear;
    fade.autoPlay = false;
    return fade;
  }
  float Alpha(engine::GameObject& object) { return object.GetComponent<engine::Image>()->color.w; }

  // The components are never handed this tweener; it is only built on their world. As a member of
  // the derived fixture it is destroyed before the world it refers to.
  platform::tween::Tweener tweens{world};
};

TEST_F(TweenAnimationTest, WithoutAutoPlayItWaitsForARestartAndARestartBeginsAgain) {
  engine::GameObject& screen = world.CreateObject("Fade");
  TweenAnimation& fade = FadeImage(screen);
  StepSeconds(1.0);
  EXPECT_EQ(Alpha(screen), 1.0f);
  EXPECT_FLOAT_EQ(fade.Duration(), 1.0f);

  fade.Restart();
  StepSeconds(0.5);
  EXPECT_NEAR(Alpha(screen), 0.5f, 1e-3f);
  screen.SendMessage("Restart");  // as scene content and scripts call it
  // No step lies between the message and this check, so a restart has to write the start value
  // itself and not leave it to the next frame.
  EXPECT_EQ(Alpha(screen), 1.0f);
  StepSeconds(1.0);
  EXPECT_NEAR(Alpha(screen), 0.0f, 1e-3f);
  EXPECT_FALSE(fade.IsPlaying());
  fade.Restart();  // kept after its end, so it can be played again
  StepSeconds(0.3);
  EXPECT_NEAR(Alpha(screen), 0.7f, 1e-3f);
}

TEST_F(TweenAnimationTest, AutoPlayStartsWithTheComponentAndPauseHoldsIt) {
  engine::GameObject& rotor = world.CreateObject("Rotor");
  auto& spin = rotor.AddComponent<TweenAnimation>();
  spin.animationType = AnimationType::Move;
  spin.endValue = engine::Vec4(4.0f, 0.0f, 0.0f, 0.0f);
  spin.duration = 2.0f;
  spin.ease = Ease::Linear;
  // autoPlay is not set here, so this test also relies on it being on by default.
  spin.loops = -1;
  StepSeconds(1.0);
  // 4 units in 2 s is 2 units per second. One frame of 0.02 s moves 0.04, so the tolerance of 0.05
  // lets the start slip by a frame.
  EXPECT_NEAR(rotor.transform().Position().x, 2.0f, 0.05f);
  spin.Pause();
  StepSeconds(1.0);
  EXPECT_NEAR(rotor.transform().Position().x, 2.0f, 0.05f);
  spin.Play();
  StepSeconds(0.5);
  // The paused second does not count: 1.5 s of play at 2 units per second gives 3.
  EXPECT_NEAR(rotor.transform().Position().x, 3.0f, 0.05f);
}

TEST_F(TweenAnimationTest, ACopyOfATemplateAnimatesOnItsOwn) {
  engine::GameObject& banner = world.CreateTemplate("Banner");
  // Set on the template, so each copy gets the setting and starts its own fade when it is made.
  FadeImage(banner).autoPlay = true;
  engine::GameObject& first = world.Instantiate(banner);
  StepSeconds(0.5);
  engine::GameObject& second = world.Instantiate(banner);
  StepSeconds(0.25);
  // The first copy has faded for 0.75 s and the second for 0.25 s. The tolerance again covers one
  // frame, which is 0.02 of alpha.
  EXPECT_NEAR(Alpha(first), 0.25f, 0.03f);
  EXPECT_NEAR(Alpha(second), 0.75f, 0.03f);
  world.Destroy(first);
  StepSeconds(0.5);
  // Destroying the first copy must not stop the second, which has now run 0.75 s.
  EXPECT_NEAR(Alpha(second), 0.25f, 0.03f);
}

TEST_F(TweenAnimationTest, AFadeWithNothingToFadeSaysSo) {
  engine::GameObject& empty = world.CreateObject("Empty");
  // The object has no image or text, so the fade finds nothing to act on. It must report that with
  // the object's name and stay stopped.
  auto& fade = empty.AddComponent<TweenAnimation>();
  fade.animationType = AnimationType::Fade;
  StepSeconds(0.1);
  EXPECT_FALSE(fade.IsPlaying());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TweenAnimation on Empty: no image or text to fade or colour"));
}

}  // namespace
