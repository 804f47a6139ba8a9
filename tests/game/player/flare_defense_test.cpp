// Flares: the chase, the hit on an enemy rocket, the flare whose rocket is gone, the pause.
#include "game/player/flare_defense.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/core/game_controller.h"
#include "tests/game/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::FlareDefense;
using game::GameController;
using game::GameStatus;

class FlareTest : public testing_support::GameFixture {
protected:
  // The status is static and outlives the fixture, so it is put back here whatever a test leaves
  // behind.
  ~FlareTest() override { GameController::gameStatus(GameStatus::INGAME); }

  // Kinematic and a trigger, so the rocket stays where it is placed and a touch is reported
  // without pushing either body. The tag is left to the caller because it decides whether a flare
  // may destroy the rocket.
  GameObject& MakeRocket(const char* tag, Vec3 position) {
    GameObject& rocket = world.CreateObject("Rocket");
    rocket.SetTag(tag);
    rocket.transform().SetPosition(position);
    auto& body = rocket.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    rocket.AddComponent<engine::SphereCollider>().isTrigger(true);
    return rocket;
  }
  // The target and the burst are set before the first step. The burst is a template, which the tag
  // search does not count, so each tagged object found later is a copy made by a hit.
  FlareDefense& Launch(GameObject& target) {
    GameObject& flare = world.CreateObject("Flare");
    auto& body = flare.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    flare.AddComponent<engine::SphereCollider>().radius(0.5f);
    flare.AddComponent<engine::ParticleSystem>();
    auto& defense = flare.AddComponent<FlareDefense>();
    defense.target = &target;
    GameObject& burst = world.CreateTemplate("Burst");
    burst.SetTag("Burst");
    defense.DestroyEffect = &burst;
    return defense;
  }

  engine::PhysicsSystem physics{world};
};

TEST_F(FlareTest, AFlareChasesTheRocketAndDestroysIt) {
  GameObject& rocket = MakeRocket("EnemyRocket", {0.0f, 0.0f, 40.0f});
  Launch(rocket);
  // The rocket is 40 m away, so the flare has to average roughly 80 m/s to pass.
  StepSeconds(0.5);
  EXPECT_EQ(world.Find("Rocket"), nullptr);
  EXPECT_EQ(world.Find("Flare"), nullptr);
  EXPECT_EQ(Tagged("Burst").size(), 1u);
}

TEST_F(FlareTest, ThingsThatAreNotEnemyRocketsAreFlownThrough) {
  // The object is still named "Rocket", which is what Find looks for; only its tag differs from an
  // enemy's. Making it the target steers the flare straight at it.
  GameObject& decoy = MakeRocket("Rocket", {0.0f, 0.0f, 20.0f});
  FlareDefense& flare = Launch(decoy);
  StepSeconds(0.3);
  EXPECT_NE(world.Find("Rocket"), nullptr);
  EXPECT_NE(world.Find("Flare"), nullptr);
  EXPECT_TRUE(Tagged("Burst").empty());
  // Shows that the flare really flew, since one that never moved would pass the checks above.
  EXPECT_GT(engine::Length(flare.transform().Position()), 0.0f);
}

TEST_F(FlareTest, AFlareWhoseRocketIsGoneRemovesItselfTheNextFrame) {
  // Far enough that the flare cannot reach it in the few steps of this test, so only the Destroy
  // call can remove the rocket.
  GameObject& rocket = MakeRocket("EnemyRocket", {0.0f, 0.0f, 400.0f});
  Launch(rocket);
  Step();
  world.Destroy(rocket);
  Step();  // the rocket goes at the end of this frame
  EXPECT_EQ(world.Find("Rocket"), nullptr);
  EXPECT_NE(world.Find("Flare"), nullptr);
  Step();  // the flare finds it gone
  EXPECT_EQ(world.Find("Flare"), nullptr);
  EXPECT_TRUE(Tagged("Burst").empty());
}

TEST_F(FlareTest, APauseFreezesTheFlareUntilTheGameStartsNotWhenItResumes) {
  GameObject& rocket = MakeRocket("EnemyRocket", {0.0f, 0.0f, 400.0f});
  FlareDefense& flare = Launch(rocket);
  Step();
  auto& body = *flare.gameObject().GetComponent<engine::Rigidbody>();
  auto& particles = *flare.gameObject().GetComponent<engine::ParticleSystem>();
  GameController::gameStatus(GameStatus::PAUSED);
  // Setting the status does not stand in for the event, so the test does both, here and on
  // resuming.
  GameController::gamePaused.Raise();
  EXPECT_TRUE(body.isKinematic);
  EXPECT_TRUE(particles.isPaused());
  GameController::gameStatus(GameStatus::INGAME);
  GameController::gameResumed.Raise();
  EXPECT_TRUE(body.isKinematic);
  EXPECT_TRUE(particles.isPaused());
  // Only this event gives the body back to physics and sets the particles playing again.
  GameController::gameStarted.Raise();
  EXPECT_FALSE(body.isKinematic);
  EXPECT_TRUE(particles.isPlaying());
}

}  // namespace
