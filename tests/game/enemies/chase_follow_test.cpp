// Chasing and following: the registry walk with destroyed entries, the sensor fallback, the
// follower's 8 m rule, and the registry itself.
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "game/enemies/drone_enemy_ai_manager.h"
#include "tests/game/enemies/soldier_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using game::AiBehavior;
using game::CustomStartState;
using game::DroneEnemyAIManager;
using game::EnemyAI;
using testing_support::Near;

class ChaseTest : public testing_support::SoldierFixture {
protected:
  // The registry exists before any soldier is made. It lists the sides itself five seconds after
  // its creation; the chase tests put their entries in by hand.
  ChaseTest() : registry(world.CreateObject("Registry").AddComponent<DroneEnemyAIManager>()) {}

  // An enemy chaser at the origin, past its opening.
  EnemyAI& MakeChaser() {
    EnemyAI& soldier = MakeSoldier("Chaser", {0.0f, 0.0f, 0.0f});
    // The start state is set before the opening runs, so that the opening leads into the chase.
    soldier.customState = CustomStartState::ChaseEnemy;
    StepPastFindPlayer();
    return soldier;
  }

  // References to `count` objects that have been destroyed (a step has passed since).
  std::vector<Ref<GameObject>> Gone(int count) {
    std::vector<Ref<GameObject>> gone;
    for (int i = 0; i < count; ++i) {
      GameObject& object = MakePoint("Gone" + std::to_string(i), {20.0f, 0.0f, 20.0f});
      world.Destroy(object);
      // The reference is taken before the step below completes the destruction, so it ends up
      // pointing at an object that is gone, as a registry entry does when a soldier dies.
      gone.emplace_back(&object);
    }
    Step();
    return gone;
  }

  DroneEnemyAIManager& registry;
};

TEST_F(ChaseTest, DestroyedEntriesAreRemovedOverStepsUntilTheSensorTakesOver) {
  EnemyAI& soldier = MakeChaser();
  registry.listOfFriendlyAiAgents = Gone(3);
  Step();  // the walk removes the first, skips the second (now at index 0) and removes the third
  EXPECT_EQ(registry.listOfFriendlyAiAgents.size(), 1u);
  // The survivor now sits at index 0, so this walk removes it and leaves the list empty.
  Step();
  EXPECT_TRUE(registry.listOfFriendlyAiAgents.empty());
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::ChaseEnemy);
  EXPECT_TRUE(AgentOf(soldier).isStopped());  // nothing to chase: it stands
  // With the list empty the target has to come from the sensor. A friendly body 4 m ahead is
  // picked up in one step, which also changes the state to Shoot.
  GameObject& near = MakeFriendlyBody("Near", {0.0f, 0.0f, 4.0f});
  Step();
  EXPECT_EQ(soldier.target.Get(), &near);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Shoot);
}

TEST_F(ChaseTest, TheFirstLiveEntryInListOrderIsChasedNotTheNearest) {
  EnemyAI& soldier = MakeChaser();
  GameObject& far = MakePoint("Far", {20.0f, 0.0f, 0.0f});
  GameObject& nearer = MakePoint("Nearer", {12.0f, 0.0f, 0.0f});
  registry.listOfFriendlyAiAgents = Gone(1);
  registry.listOfFriendlyAiAgents.insert(registry.listOfFriendlyAiAgents.end(), {&far, &nearer});
  Step();
  // The dead entry went and the walk went on at index 1: "Far" moved to 0 and waits.
  EXPECT_EQ(soldier.target.Get(), &nearer);
  // Clearing the target makes the soldier search again. The list is now Far, Nearer, so Far is
  // taken at 20 m although Nearer stands at 12 m.
  soldier.target.Reset();
  Step();
  EXPECT_EQ(soldier.target.Get(), &far);
  Step(2);
  EXPECT_TRUE(Near(AgentOf(soldier).destination(), far.transform().Position(), 0.2f));
  EXPECT_FALSE(AgentOf(soldier).isStopped());
  EXPECT_FLOAT_EQ(AgentOf(soldier).speed, soldier.runBehavior.runSpeed);
}

TEST_F(ChaseTest, AFriendlyChaserHuntsInTheEnemyList) {
  EnemyAI& soldier = MakeSoldier("Friend", {0.0f, 0.0f, 0.0f});
  // The side is set before the opening steps, which is why this test does not use MakeChaser: that
  // helper would already have run them as an enemy.
  soldier.IsFriendlyAI = true;
  soldier.customState = CustomStartState::ChaseEnemy;
  GameObject& foe = MakePoint("Foe", {15.0f, 0.0f, 0.0f});
  registry.listOfEnemyAiAgents = {&foe};
  // The ally in the other list is bait: a soldier that searched its own side would take it as
  // target.
  registry.listOfFriendlyAiAgents = {&MakePoint("Ally", {15.0f, 0.0f, 15.0f})};
  StepPastFindPlayer();
  EXPECT_EQ(soldier.target.Get(), &foe);
}

TEST_F(ChaseTest, TheRegistryListsTheSidesFiveSecondsAfterItsCreation) {
  // These objects have a tag and no AI component, so the registry must be finding the sides by
  // tag.
  GameObject& enemy = world.CreateObject("E");
  enemy.SetTag("Enemy");
  GameObject& friendly = world.CreateObject("F");
  friendly.SetTag("FriendlyAI");
  EXPECT_EQ(DroneEnemyAIManager::Instance(), &registry);
  auto& second = world.CreateObject("Second").AddComponent<DroneEnemyAIManager>();
  EXPECT_EQ(DroneEnemyAIManager::Instance(), &registry);  // the first keeps it
  StepSeconds(4.9);
  EXPECT_TRUE(registry.listOfEnemyAiAgents.empty());
  StepSeconds(0.2);
  ASSERT_EQ(registry.listOfEnemyAiAgents.size(), 1u);
  EXPECT_EQ(registry.listOfEnemyAiAgents[0].Get(), &enemy);
  ASSERT_EQ(registry.listOfFriendlyAiAgents.size(), 1u);
  EXPECT_EQ(registry.listOfFriendlyAiAgents[0].Get(), &friendly);
  // The second registry is not the instance, yet it fills its own lists too.
  EXPECT_EQ(second.listOfEnemyAiAgents.size(), 1u);
}

TEST_F(ChaseTest, ASoldierTakesItselfOffItsSidesList) {
  EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
  Step();
  GameObject& other = MakePoint("Other", {5.0f, 0.0f, 0.0f});
  // The soldier is listed twice on purpose. One call removes one of its entries, so three become
  // two and the other object keeps index 0.
  registry.listOfEnemyAiAgents = {&other, &soldier.gameObject(), &soldier.gameObject()};
  soldier.RemoveFromList();
  ASSERT_EQ(registry.listOfEnemyAiAgents.size(), 2u);  // one entry at a time
  EXPECT_EQ(registry.listOfEnemyAiAgents[0].Get(), &other);
}

class FollowTest : public testing_support::SoldierFixture {
protected:
  // A friendly follower at the origin with the player `distance` metres ahead.
  EnemyAI& MakeFollower(float distance) {
    player = &MakePlayer({0.0f, 0.0f, distance});
    SelectControlType(game::ControlType::Sniper);  // where followers get the player
    EnemyAI& soldier = MakeSoldier("Follower", {0.0f, 0.0f, 0.0f});
    soldier.IsFriendlyAI = true;
    soldier.customState = CustomStartState::FollowPlayer;
    // The mask has bit 15 alone set, so the sensor reports objects on layer 15 and nothing else.
    soldier._detectionSensor->DetectsOnLayers = 1u << 15;
    StepPastFindPlayer();
    return soldier;
  }
  GameObject* player = nullptr;
};

TEST_F(FollowTest, WithinEightMetresTheFollowerStandsAndLooksOutEveryStep) {
  EnemyAI& soldier = MakeFollower(5.0f);
  // The lines from the opening are dropped, so three steps must give exactly three "Finding"
  // lines.
  log.Clear();
  Step(3);
  int finding = 0;
  for (const auto& line : log.Lines()) finding += line.text == "Finding" ? 1 : 0;
  EXPECT_EQ(finding, 3);
  EXPECT_TRUE(AgentOf(soldier).isStopped());
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::FollowPlayer);

  GameObject& foe = MakePoint("Foe", {3.0f, 0.0f, 0.0f});
  // To be found, the foe needs both the layer from the sensor's mask and a collider.
  foe.layer = 15;
  foe.AddComponent<engine::CapsuleCollider>();
  Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Find"));
  EXPECT_EQ(soldier.target.Get(), &foe);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Shoot);
}

TEST_F(FollowTest, BeyondEightMetresTheFollowerRunsToThePlayerUnlessItHasATarget) {
  EnemyAI& soldier = MakeFollower(9.0f);
  // The distance was logged while MakeFollower ran its steps. Nine metres are past the limit of
  // eight, so the follower is already running.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Distance 9"));
  EXPECT_FALSE(AgentOf(soldier).isStopped());
  EXPECT_TRUE(Near(AgentOf(soldier).destination(), player->transform().Position(), 0.2f));
  StepSeconds(1.0);
  EXPECT_LT(engine::Distance(soldier.transform().Position(), player->transform().Position()), 8.0f);
  EXPECT_TRUE(AgentOf(soldier).isStopped());  // close again: standing

  // The player is far outside the limit again, but the follower now has a target. That must keep
  // it standing and stop the distance check from logging.
  player->transform().SetPosition({0.0f, 0.0f, 25.0f});
  soldier.target = &MakePoint("Busy", {-5.0f, 0.0f, 0.0f});
  log.Clear();
  Step(3);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Distance"));
  EXPECT_TRUE(AgentOf(soldier).isStopped());
}

TEST_F(FollowTest, AFollowerWithoutPlayerDoesNothing) {
  EnemyAI& soldier = MakeFollower(9.0f);
  world.Destroy(*player);
  Step();
  // The follower was running towards a player 9 m away. Stopping it by hand makes any later order
  // to move visible.
  AgentOf(soldier).isStopped(true);
  log.Clear();
  Step(3);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(AgentOf(soldier).isStopped());
}

}  // namespace
