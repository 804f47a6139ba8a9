// An audio source records what it is asked to play, for the sound backend and for tests.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::AudioSource;

class AudioSourceTest : public testing_support::WorldFixture {};

TEST_F(AudioSourceTest, OneShotsAreRecordedWithTheirVolumeUntilTaken) {
  auto& source = world.CreateObject("Gun").AddComponent<AudioSource>();
  source.volume = 0.5f;
  source.pitch = 1.2f;
  // Two steps bring the world time to 0.04 s, so the time stamp checked below can't pass by being
  // left at zero.
  Step(2);
  source.PlayOneShot("Shot");
  // The second argument scales the source's own volume: 0.5 * 0.5 = 0.25. Without it the shot
  // keeps the source's 0.5.
  source.PlayOneShot("Shell", 0.5f);
  ASSERT_EQ(source.PendingOneShots().size(), 2u);
  const std::vector<AudioSource::OneShot> shots = source.TakeOneShots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].clip, "Shot");
  EXPECT_FLOAT_EQ(shots[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(shots[0].pitch, 1.2f);
  EXPECT_NEAR(shots[0].time, 0.04, 1e-9);
  EXPECT_EQ(shots[1].clip, "Shell");
  EXPECT_FLOAT_EQ(shots[1].volume, 0.25f);
  EXPECT_TRUE(source.PendingOneShots().empty());

  // A disabled source drops the one-shot with a warning instead of keeping it until it is enabled
  // again.
  source.enabled(false);
  source.PlayOneShot("Shot");
  EXPECT_TRUE(source.PendingOneShots().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AudioSource on 'Gun' is not active; the one-shot Shot"));
}

TEST_F(AudioSourceTest, TheClipPlaysOnAwakeUntilStoppedAndPauses) {
  engine::GameObject& object = world.CreateObject("Ambience");
  auto& source = object.AddComponent<AudioSource>();
  EXPECT_TRUE(source.isPlaying());
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  source.UnPause();  // a stopped clip needs Play
  EXPECT_FALSE(source.isPlaying());
  // Playing again first, so that the deactivation below has playback to end.
  source.Play();
  object.SetActive(false);
  EXPECT_FALSE(source.isPlaying());

  auto& quiet = world.CreateObject("Horn").AddComponent<AudioSource>();
  quiet.playOnAwake = false;
  // Playback began when the component was added, before the flag could be cleared. Disabling ends
  // it, and enabling then starts nothing, because the flag is read again at that point.
  quiet.enabled(false);
  quiet.enabled(true);
  EXPECT_FALSE(quiet.isPlaying());
}

}  // namespace
