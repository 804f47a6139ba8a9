// The shake chain: the entry point, the shaker's decaying force and the fall-off of the offset
// with the distance from the shake's source.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "game/player/drone_camera_effect_component.h"
#include "game/player/drone_camera_effects.h"
#include "game/player/drone_camera_shaker.h"
#include "tests/game/game_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::Vec3;
using game::DroneCameraEffectComponent;
using game::DroneCameraEffects;
using game::DroneCameraShaker;
using testing_support::Near;

constexpr Vec3 kRest{0.0f, 80.0f, 0.0f};

class CameraShakeTest : public testing_support::GameFixture {
protected:
  CameraShakeTest() {
    shaker = &world.CreateObject("Shaker").AddComponent<DroneCameraShaker>();
    camera = &world.CreateObject("Camera");
    camera->transform().SetPosition(kRest);
    effect = &camera->AddComponent<DroneCameraEffectComponent>();
    Step();
  }
  ~CameraShakeTest() override { DroneCameraEffects::Shaker.Reset(); }

  // The camera's offset from rest one frame after a forward shake from `source` with `mult`.
  float OffsetAfterShake(float mult, Vec3 source) {
    shaker->ShakeMult = mult;
    DroneCameraEffects::Shake(engine::kForward, source);
    Step();
    return (camera->transform().Position() - kRest).z;
  }

  DroneCameraShaker* shaker = nullptr;
  engine::GameObject* camera = nullptr;
  DroneCameraEffectComponent* effect = nullptr;
};

TEST_F(CameraShakeTest, TheShakerRegistersAndTheEntryPointSetsItsSourceAndReversedForce) {
  EXPECT_EQ(DroneCameraEffects::Shaker.Get(), shaker);
  EXPECT_TRUE(Near(effect->positionTmp, kRest));
  DroneCameraEffects::Shake({0.0f, 2.0f, 1.0f}, {1.0f, 2.0f, 3.0f});
  EXPECT_TRUE(Near(shaker->forcePower, {0.0f, -2.0f, -1.0f}));
  EXPECT_TRUE(Near(shaker->PositionShaker, {1.0f, 2.0f, 3.0f}));
}

TEST_F(CameraShakeTest, WithoutAShakerTheEntryPointAndTheEffectDoNothing) {
  world.Destroy(shaker->gameObject());
  Step();
  DroneCameraEffects::Shake(engine::kForward, kRest);
  Step();
  EXPECT_TRUE(Near(camera->transform().Position(), kRest));
}

TEST_F(CameraShakeTest, TheForceFadesAtFivePerSecondAndOscillatesAtEightyRadiansPerSecond) {
  DroneCameraEffects::Shake(engine::kForward, kRest);
  Step(10);
  const float left = std::pow(1.0f - 5.0f * static_cast<float>(kFrameTime), 10.0f);
  EXPECT_NEAR(shaker->forcePower.z, -left, 1e-5f);
  EXPECT_NEAR(shaker->ShakeMagnitude.z, -left * std::cos(engine::Time::time() * 80.0), 1e-5f);
  Step(200);
  EXPECT_NEAR(shaker->forcePower.z, 0.0f, 1e-6f);
  EXPECT_TRUE(Near(camera->transform().Position(), kRest, 1e-5f));
}

TEST_F(CameraShakeTest, AMissileImpactShakesFortyTimesAsHardAsAMachineGunShot) {
  // The offset per unit of the shaker's magnitude, one frame after each shake; the magnitude is
  // the same force decayed once, at whatever phase of the oscillation that frame falls on.
  const float decayedOnce = 1.0f - 5.0f * static_cast<float>(kFrameTime);
  const float gun = OffsetAfterShake(0.5f, kRest) / shaker->ShakeMagnitude.z;
  EXPECT_NEAR(shaker->ShakeMagnitude.z, -decayedOnce * std::cos(engine::Time::time() * 80.0), 1e-5f);
  Step(300);  // calm again
  const float missile = OffsetAfterShake(20.0f, kRest) / shaker->ShakeMagnitude.z;
  EXPECT_NEAR(shaker->ShakeMagnitude.z, -decayedOnce * std::cos(engine::Time::time() * 80.0), 1e-5f);
  EXPECT_NEAR(gun, 0.5f, 1e-4f);
  EXPECT_NEAR(missile / gun, 40.0f, 1e-2f);
}

TEST_F(CameraShakeTest, TheOffsetFallsOffWithTheSourcesDistanceAndIsNoneBeyondMaxDistance) {
  struct Case {
    float distance;  // [m] from the camera to the shake's source
    float share;     // of the full offset
  };
  const Case cases[] = {{0.0f, 1.0f}, {50.0f, 0.5f}, {100.0f, 0.0f}, {150.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const float offset = OffsetAfterShake(2.0f, kRest + Vec3{c.distance, 0.0f, 0.0f});
    EXPECT_NEAR(offset, shaker->ShakeMagnitude.z * 2.0f * c.share, 1e-3f);
    Step(300);
  }
}

TEST_F(CameraShakeTest, AShakenChildMovesInItsParentsSpace) {
  engine::GameObject& rig = world.CreateObject("Rig");
  rig.transform().SetPosition({100.0f, 0.0f, 0.0f});
  engine::GameObject& child = world.CreateObject("Child");
  child.transform().SetParent(&rig.transform(), false);
  child.transform().SetLocalPosition({0.0f, 5.0f, 0.0f});
  auto& childEffect = child.AddComponent<DroneCameraEffectComponent>();
  Step();
  EXPECT_TRUE(Near(childEffect.positionTmp, {0.0f, 5.0f, 0.0f}));
  shaker->ShakeMult = 1.0f;
  DroneCameraEffects::Shake(engine::kForward, child.transform().Position());
  Step();
  EXPECT_TRUE(Near(child.transform().LocalPosition(), Vec3{0.0f, 5.0f, 0.0f} + shaker->ShakeMagnitude, 1e-5f));
}

}  // namespace
