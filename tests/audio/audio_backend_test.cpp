// The sound backend against SDL's dummy audio driver: each playing source holds one voice that
// follows its pause, volume, mute, clip and end; one-shots play over them; music and effects
// follow their stored volumes; without a device everything runs silent.
#include "app/audio/audio_backend.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/core/preference_keys.h"
#include "tests/support/scoped_env.h"
#include "tests/support/world_fixture.h"

namespace {

using audio::AudioBackend;
using audio::ClipKind;
using engine::AudioSource;

class AudioBackendTest : public testing_support::WorldFixture {
protected:
  // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test goes on with a
  // backend that failed to open.
  void SetUp() override { ASSERT_TRUE(sound.Open().Ok()) << "SDL's dummy audio driver would not open"; }

  AudioSource& Source(const char* clip, bool loop, float volume = 1.0f) {
    auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    source.clip = clip;
    source.loop = loop;
    source.volume = volume;
    return source;
  }
  // Steps a frame and lets the backend follow it, as the window's loop does.
  void Frame() {
    // The world steps first, so the backend sees the sources as this frame left them; a change
    // made by a test shows in Voices() after the next Frame().
    Step();
    sound.Update(world);
  }
  std::vector<AudioBackend::Voice> Voices() const { return sound.Voices(); }

  // Declared before sound: members are built in order and destroyed in reverse, so the variable is
  // set before the backend exists and is still set while it is torn down.
  testing_support::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  AudioBackend sound;
};

TEST_F(AudioBackendTest, APlayingSourceHoldsOneVoiceThatPausesResumesAndStopsWithIt) {
  prefs.SetFloat(game::PrefKeys::sfx, 0.5f);
  AudioSource& hum = Source("drone_hum", true, 0.5f);
  Frame();
  ASSERT_EQ(Voices().size(), 1u);
  EXPECT_EQ(Voices()[0].clip, ClipKind::DroneHum);
  EXPECT_TRUE(Voices()[0].sounding);
  EXPECT_EQ(Voices()[0].volume, 32);  // 0.5 of the source times the effects volume 0.5, of 128
  Frame();
  EXPECT_EQ(sound.Sounding(), 1);  // held, not started again
  hum.Pause();
  Frame();
  EXPECT_TRUE(Voices()[0].paused);
  hum.UnPause();
  Frame();
  EXPECT_FALSE(Voices()[0].paused);
  EXPECT_TRUE(Voices()[0].sounding);
  hum.Stop();
  Frame();
  EXPECT_TRUE(Voices().empty());
  EXPECT_EQ(sound.Sounding(), 0);
}

TEST_F(AudioBackendTest, MusicFollowsTheMusicVolumeAndEffectsTheEffectsVolume) {
  prefs.SetFloat(game::PrefKeys::music, 0.25f);
  Source("music", true);
  Source("explosion", false);
  Frame();
  ASSERT_EQ(Voices().size(), 2u);
  // Full source volume times the music volume: 1.0 * 0.25 * 128 = 32. Voices come in the order the
  // sources were created, the music at 0 and the explosion at 1.
  EXPECT_EQ(Voices()[0].volume, 32);
  EXPECT_EQ(Voices()[1].volume, 128);  // no effects volume stored: full
  // Changed while both voices are held: the new volumes must reach running voices and not just
  // ones started later.
  prefs.SetFloat(game::PrefKeys::music, 1.0f);
  prefs.SetFloat(game::PrefKeys::sfx, 0.0f);
  Frame();
  EXPECT_EQ(Voices()[0].volume, 128);
  EXPECT_EQ(Voices()[1].volume, 0);
}

TEST_F(AudioBackendTest, MuteSilencesTheVoiceAndANewClipStartsInItsPlace) {
  AudioSource& speaker = Source("drone_hum", true);
  Frame();
  speaker.mute = true;
  Frame();
  // Muting keeps the voice and drops its volume to 0, unlike Stop(), which removes it.
  EXPECT_EQ(Voices()[0].volume, 0);
  speaker.mute = false;
  // The clip name changes with no call to Play, so the backend itself has to notice that the held
  // voice no longer matches its source.
  speaker.clip = "missile_flight";
  Frame();
  ASSERT_EQ(Voices().size(), 1u);
  EXPECT_EQ(Voices()[0].clip, ClipKind::MissileFlight);
  EXPECT_EQ(Voices()[0].volume, 128);
  EXPECT_EQ(sound.Sounding(), 1);  // the hum was stopped
}

TEST_F(AudioBackendTest, OneShotsPlayOverTheHeldClipAndAreTakenFromTheSource) {
  AudioSource& gun = Source("drone_hum", true);
  Frame();
  // Both wait on the source until the backend's next update takes them; three sounds then run, the
  // held hum and two one-shots, while Voices() lists the hum alone.
  gun.PlayOneShot("rifle_shot");
  gun.PlayOneShot("explosion", 0.5f);
  gun.mute = false;
  Frame();
  EXPECT_TRUE(gun.PendingOneShots().empty());
  EXPECT_EQ(sound.Sounding(), 3);
  EXPECT_EQ(Voices().size(), 1u);  // one-shots hold no voice of the source
}

TEST_F(AudioBackendTest, AnUnknownNamePlaysItsNearestClipAndIsReportedOnce) {
  // Two sources with the same unknown name over two frames give four chances to report it, and one
  // line is expected.
  Source("TankBlownSound", false);
  Source("TankBlownSound", false);
  Frame();
  Frame();
  ASSERT_EQ(Voices().size(), 2u);
  EXPECT_EQ(Voices()[0].clip, ClipKind::Explosion);
  int reports = 0;
  for (const auto& line : log.Lines()) reports += line.text.find("'TankBlownSound'") != std::string::npos ? 1 : 0;
  EXPECT_EQ(reports, 1);
}

TEST_F(AudioBackendTest, ASourceThatIsDestroyedOrDeactivatedFallsSilent) {
  AudioSource& first = Source("drone_hum", true);
  AudioSource& second = Source("music", true);
  Frame();
  EXPECT_EQ(sound.Sounding(), 2);
  // Two ways to lose a source: the first is gone from the world, the second still exists but is
  // inactive. Neither was stopped by a call, so the backend must release both voices itself.
  world.Destroy(first.gameObject());
  second.gameObject().SetActive(false);
  Frame();
  Frame();
  EXPECT_TRUE(Voices().empty());
  EXPECT_EQ(sound.Sounding(), 0);
}

TEST_F(AudioBackendTest, ASourceWithoutAClipPlaysNothing) {
  Source("", true);
  Frame();
  EXPECT_TRUE(Voices().empty());
  EXPECT_EQ(sound.Sounding(), 0);
}

// Opened on a worker thread while the game loads, the backend plays as one opened directly.
class AudioBackendWorkerTest : public AudioBackendTest {
protected:
  void SetUp() override {
    // Must come before the base SetUp, which calls Open() and asserts its result, so the test body
    // starts with the opening finished.
    sound.StartOpening();
    AudioBackendTest::SetUp();
  }
};

TEST_F(AudioBackendWorkerTest, OpenedOnAWorkerThreadItHoldsVoicesAndPlaysOneShots) {
  AudioSource& hum = Source("drone_hum", true);
  hum.PlayOneShot("rifle_shot");
  Frame();
  ASSERT_EQ(Voices().size(), 1u);
  EXPECT_EQ(Voices()[0].clip, ClipKind::DroneHum);
  EXPECT_EQ(sound.Sounding(), 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 0);
}

TEST(AudioBackendSilentTest, WithoutADeviceItRunsSilentSaysSoOnceAndStillTakesTheOneShots) {
  // Set outside the loop so that both ways of opening meet the same failing driver. A plain TEST
  // is used because the fixture's SetUp would fail here.
  testing_support::ScopedEnv driver{"SDL_AUDIODRIVER", "no-such-driver"};
  for (const bool onAWorker : {false, true}) {
    SCOPED_TRACE(onAWorker ? "opened on a worker thread" : "opened directly");
    engine::LogCapture log;
    engine::World world;
    AudioBackend sound;
    if (onAWorker) sound.StartOpening();
    const engine::Status opened = sound.Open();
    EXPECT_FALSE(opened.Ok());
    EXPECT_TRUE(sound.Silent());
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "runs silent"));
    auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    source.clip = "music";
    world.Frame(1.0 / 60.0);
    source.PlayOneShot("explosion");
    sound.Update(world);
    // Taken although nothing plays; left in place, the queue would grow with every shot of a
    // silent game.
    EXPECT_TRUE(source.PendingOneShots().empty());
    EXPECT_TRUE(sound.Voices().empty());
    EXPECT_EQ(sound.Sounding(), 0);
  }
}

}  // namespace
