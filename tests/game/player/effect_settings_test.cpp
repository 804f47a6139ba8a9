// The growing particle effect and the pooled explosion's settings.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "game/core/game_controller.h"
#include "game/player/explosion_force.h"
#include "game/player/increase_particle_size.h"
#include "tests/game/game_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using game::GameController;
using game::GameStatus;
using testing_support::Near;

class EffectSettingsTest : public testing_support::GameFixture {
protected:
  // The size of 4 is neither the effect's starting size of 1 nor its final one, so a test that
  // reads 1 knows the component wrote it.
  engine::ParticleSystem& MakeGrowingEffect() {
    engine::GameObject& effect = world.CreateObject("Smoke");
    auto& particles = effect.AddComponent<engine::ParticleSystem>();
    particles.startSize = 4.0f;
    effect.AddComponent<game::IncreaseParticleSize>().particleSystem = &particles;
    return particles;
  }
};

// One physics step per frame of 0.02 s.
TEST_F(EffectSettingsTest, AGrowingEffectStartsAtOneAndReachesFifteenAfter94StepsThenStays) {
  engine::ParticleSystem& particles = MakeGrowingEffect();
  // Each step adds 0.15. After 93 steps the size is 1 + 13.95 = 14.95, just short of 15, and the
  // 94th step brings it to 15.1.
  Step(93);
  EXPECT_LT(particles.startSize, 15.0f);
  EXPECT_NEAR(particles.startSize, 1.0f + 93 * 0.15f, 1e-3f);
  Step();
  EXPECT_GE(particles.startSize, 15.0f);
  // The final size is read back instead of being compared with 15, since the last step may carry
  // it past that mark.
  const float grown = particles.startSize;
  Step(20);
  EXPECT_FLOAT_EQ(particles.startSize, grown);
}

TEST_F(EffectSettingsTest, AGrowingEffectCreatedWhilePausedKeepsSizeOneUntilPlayResumes) {
  // The status is set before the effect exists, so even its first step happens while paused.
  GameController::gameStatus(GameStatus::PAUSED);
  engine::ParticleSystem& particles = MakeGrowingEffect();
  Step(10);
  EXPECT_FLOAT_EQ(particles.startSize, 1.0f);
  GameController::gameStatus(GameStatus::INGAME);
  Step();
  // One step's growth only: the ten paused steps are not made up for.
  EXPECT_NEAR(particles.startSize, 1.15f, 1e-6f);
}

TEST_F(EffectSettingsTest, AGrowingEffectWithoutParticlesRefusesWithOneError) {
  auto& grow = world.CreateObject("Empty").AddComponent<game::IncreaseParticleSize>();
  Step();
  EXPECT_TRUE(grow.IsRefused());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "particleSystem"));
}

TEST_F(EffectSettingsTest, AnExplosionTurnsToItsRotationWhenItFirstStartsButNotWhenReusedFromThePool) {
  engine::GameObject& effect = world.CreateObject("TruckExplosion");
  auto& settings = effect.AddComponent<game::explosionForce>();
  settings.myrotation = {-90.0f, 0.0f, 0.0f};
  Step();
  EXPECT_TRUE(Near(effect.transform().Rotation(), engine::Euler({-90.0f, 0.0f, 0.0f})));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Tank Explosion Sound"));

  settings.DeactivateObject();
  EXPECT_FALSE(effect.activeSelf());
  // The line from the first start would still match below, so the log is emptied. The rotation is
  // reset for the same reason: a second turn to -90 degrees would then show.
  log.Clear();
  effect.transform().SetRotation(engine::kIdentity);
  effect.SetActive(true);
  Step();
  EXPECT_TRUE(Near(effect.transform().Rotation(), engine::kIdentity));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Tank Explosion Sound"));
}

}  // namespace
