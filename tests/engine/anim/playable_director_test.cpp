// The timeline director plays its time line when its object is activated, and its end follows
// its wrap mode.
#include "engine/anim/playable_director.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::DirectorWrapMode;
using engine::PlayableDirector;

class PlayableDirectorTest : public testing_support::WorldFixture {
protected:
  // A 12 s cutscene, authored inactive as the level controller expects.
  PlayableDirector& Cutscene(DirectorWrapMode mode) {
    engine::GameObject& object = world.CreateObject("Cutscene");
    // Deactivated before the director is added, so adding it starts nothing and the duration and
    // mode are in place by the first activation.
    object.SetActive(false);
    auto& director = object.AddComponent<PlayableDirector>();
    director.duration = 12.0f;
    director.extrapolationMode = mode;
    return director;
  }
};

TEST_F(PlayableDirectorTest, PlaysFromTheBeginningEachTimeItsObjectIsActivated) {
  PlayableDirector& director = Cutscene(DirectorWrapMode::None);
  // Time that passes while the object is inactive must neither start the director nor count
  // towards the 3 s checked below.
  StepSeconds(1.0);
  EXPECT_FALSE(director.IsPlaying());
  director.gameObject().SetActive(true);
  StepSeconds(3.0);
  EXPECT_TRUE(director.IsPlaying());
  EXPECT_NEAR(director.time(), 3.0, 0.03);
  director.gameObject().SetActive(false);  // a skip
  EXPECT_FALSE(director.IsPlaying());
  director.gameObject().SetActive(true);
  StepSeconds(1.0);
  // Activating again restarts rather than resumes: the time is 1 s, not the 3 s already played
  // plus 1.
  EXPECT_NEAR(director.time(), 1.0, 0.03);
}

struct WrapCase {
  const char* name;
  DirectorWrapMode mode;
  bool playing;  // 13 s after activation
  double time;
};

class PlayableDirectorWrapTest : public PlayableDirectorTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(PlayableDirectorWrapTest, TheEndOfTheTimeLineFollowsTheWrapMode) {
  PlayableDirector& director = Cutscene(GetParam().mode);
  director.gameObject().SetActive(true);
  StepSeconds(13.0);
  EXPECT_EQ(director.IsPlaying(), GetParam().playing);
  EXPECT_NEAR(director.time(), GetParam().time, 0.05);
}

// With a 12 s time line stepped for 13 s, None has stopped and gone back to 0, Hold stays at 12
// and still counts as playing, and Loop has wrapped round to 13 - 12 = 1.
INSTANTIATE_TEST_SUITE_P(Modes, PlayableDirectorWrapTest,
                         ::testing::Values(WrapCase{"None", DirectorWrapMode::None, false, 0.0},
                                           WrapCase{"Hold", DirectorWrapMode::Hold, true, 12.0},
                                           WrapCase{"Loop", DirectorWrapMode::Loop, true, 1.0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PlayableDirectorTest, WithoutPlayOnAwakeItWaitsForPlay) {
  PlayableDirector& director = Cutscene(DirectorWrapMode::None);
  // Must be cleared before the activation below, because activation is the moment that would start
  // playback.
  director.playOnAwake = false;
  director.gameObject().SetActive(true);
  StepSeconds(1.0);
  EXPECT_FALSE(director.IsPlaying());
  director.Play();
  StepSeconds(2.0);
  // The 2 s spent paused don't count: the time stays at 2 through them, and one more second after
  // Resume gives 3, not 5.
  director.Pause();
  StepSeconds(2.0);
  EXPECT_NEAR(director.time(), 2.0, 0.03);
  director.Resume();
  StepSeconds(1.0);
  EXPECT_NEAR(director.time(), 3.0, 0.03);
}

}  // namespace
