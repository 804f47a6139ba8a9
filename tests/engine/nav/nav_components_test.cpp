// Navigation agents as scene components: the mesh is built from a loaded level's colliders,
// agents walk around obstacles, report their path, and carry their colliders into triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <limits>
#include <string>

#include "engine/base/log.h"
#include "engine/nav/nav_agent_type.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_query.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "tests/support/math_checks.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::NavMeshAgent;
using engine::NavMeshPathStatus;
using engine::Vec3;
using testing_support::Near;

GameObject& AddBox(GameObject& parent, const char* name, Vec3 center, Vec3 size) {
  GameObject& o = parent.CreateChild(name);
  o.transform().SetPosition(center);
  o.AddComponent<BoxCollider>().size(size);
  return o;
}

// Counts the triggers its object enters.
class Entries : public engine::Behaviour {
public:
  int count = 0;
  void OnTriggerEnter(engine::Collider&) override { ++count; }
};

class NavComponentsTest : public testing_support::SceneFixture {
protected:
  NavComponentsTest() {
    // A 20 m floor whose top is at y = 0, cut by a wall from z = -10 to z = 4 along x = 0; and a
    // separate island far off.
    scenes.Add("Level", [](engine::Scene& scene, engine::World& w) {
      GameObject& level = w.CreateObject("Level", &scene);
      level.AddComponent<engine::NavMeshSurface>();
      AddBox(level, "Floor", {0, -0.5f, 0}, {20, 1, 20});
      AddBox(level, "Wall", {0, 1.5f, -3}, {1, 3, 14});
      AddBox(level, "Island", {40, -0.5f, 0}, {6, 1, 6});
    });
    scenes.Add("Annex", [](engine::Scene& scene, engine::World& w) {
      GameObject& annex = w.CreateObject("Annex", &scene);
      annex.AddComponent<engine::NavMeshSurface>();
      AddBox(annex, "Floor", {0, -0.5f, 20}, {20, 1, 20});
    });
  }

  NavMeshAgent& Soldier(Vec3 position) {
    GameObject& soldier = world.CreateObject("Soldier");
    soldier.transform().SetPosition(position);
    auto& agent = soldier.AddComponent<NavMeshAgent>();
    agent.speed = 4.0f;
    agent.stoppingDistance = 0.2f;
    return agent;
  }
};

TEST_F(NavComponentsTest, AnAgentWalksAroundAWallToItsDestination) {
  world.LoadSceneNow("Level");
  NavMeshAgent& agent = Soldier({-5, 0, -5});
  ASSERT_TRUE(agent.isOnNavMesh());

  ASSERT_TRUE(agent.SetDestination({5, 0, -5}));
  EXPECT_TRUE(agent.pathPending());
  EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
  Step();
  EXPECT_FALSE(agent.pathPending());
  EXPECT_TRUE(agent.hasPath());
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
  // Around the wall's open end at z = 4 and back: far longer than the straight 10 m.
  EXPECT_GT(agent.remainingDistance(), 20.0f);

  float furthestZ = -5.0f;
  for (int i = 0; i < 600 && agent.remainingDistance() > agent.stoppingDistance; ++i) {
    Step();
    furthestZ = std::max(furthestZ, agent.transform().Position().z);
  }
  const Vec3 at = agent.transform().Position();
  EXPECT_NEAR(at.x, 5.0f, 0.5f);
  EXPECT_NEAR(at.z, -5.0f, 0.5f);
  EXPECT_NEAR(at.y, 0.0f, 0.2f);
  EXPECT_GT(furthestZ, 4.0f);
  EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
}

TEST_F(NavComponentsTest, TheAgentTurnsItsObjectOnlyWhileItWalksAPath) {
  world.LoadSceneNow("Level");
  NavMeshAgent& agent = Soldier({-5, 0, -5});
  agent.angularSpeed = 360.0f;
  engine::Transform& t = agent.transform();
  const engine::Quat aimEast = engine::LookRotation(engine::kRight);
  ASSERT_TRUE(agent.SetDestination({-5, 0, 5}));
  StepSeconds(1.0);
  EXPECT_LT(engine::Angle(t.Forward(), engine::kForward), 1.0f) << "walking north, it faces north";

  // Stopped, the soldier turns itself to aim; the agent leaves that be while it brakes and waits.
  agent.isStopped(true);
  t.SetRotation(aimEast);
  StepSeconds(1.0);
  EXPECT_LT(engine::Angle(t.Forward(), engine::kRight), 0.1f);

  // Walking again, it turns from where the soldier faced, at its angular speed.
  agent.isStopped(false);
  Step();
  const float turned = engine::Angle(t.Forward(), engine::kRight);
  EXPECT_GT(turned, 1.0f);
  EXPECT_LT(turned, 7.3f);  // 360 deg/s over one 0.02 s step
  for (int i = 0; i < 600 && agent.hasPath(); ++i) Step();
  EXPECT_LT(engine::Angle(t.Forward(), engine::kForward), 1.0f);

  // Arrived, nothing turns it back.
  t.SetRotation(aimEast);
  Step(10);
  EXPECT_LT(engine::Angle(t.Forward(), engine::kRight), 0.1f);

  // Without updateRotation it never turns the object, even while walking.
  agent.updateRotation = false;
  ASSERT_TRUE(agent.SetDestination({-5, 0, -5}));
  StepSeconds(1.0);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_LT(engine::Angle(t.Forward(), engine::kRight), 0.1f);
}

TEST_F(NavComponentsTest, ADestinationThatCannotBeReachedGivesAPartialPath) {
  world.LoadSceneNow("Level");
  NavMeshAgent& agent = Soldier({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({40, 0, 0}));
  Step();
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_FALSE(agent.SetDestination({100, 0, 100}));
}

TEST_F(NavComponentsTest, SamplePositionFindsTheNearestPointOrNone) {
  world.LoadSceneNow("Level");
  engine::NavMeshHit hit;
  ASSERT_TRUE(engine::NavMeshQuery::SamplePosition({3, 1.5f, 3}, hit, 3.0f));
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.x, 3.0f, 0.3f);
  EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);
  EXPECT_NEAR(hit.distance, 1.5f, 0.2f);

  EXPECT_FALSE(engine::NavMeshQuery::SamplePosition({100, 0, 100}, hit, 2.0f));
  EXPECT_FALSE(hit.hit);
}

TEST_F(NavComponentsTest, AWideAgentTypeKeepsFurtherFromWallsOnItsOwnMesh) {
  engine::NavAgentTypes::Global().Register("Wide", {.radius = 2.0f, .height = 2.5f, .maxClimb = 0.3f});
  world.LoadSceneNow("Level");
  // Beside the wall (its east face at x = 0.5): a person stands half a metre off it, the wide
  // type two metres.
  engine::NavMeshHit person;
  engine::NavMeshHit wide;
  ASSERT_TRUE(engine::NavMeshQuery::SamplePosition({1.0f, 0, -5}, person, 3.0f));
  ASSERT_TRUE(engine::NavMeshQuery::SamplePosition({1.0f, 0, -5}, wide, 3.0f, {.agentType = "Wide"}));
  EXPECT_LT(person.position.x, 1.3f);
  EXPECT_GT(wide.position.x, 2.3f);

  // A wide agent walks its own mesh: round the wall's open end at z = 4 it keeps two metres off.
  NavMeshAgent& agent = Soldier({-5, 0, -5});
  agent.agentType = "Wide";
  agent.enabled(false);
  agent.enabled(true);
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({5, 0, -5}));
  float furthestZ = -5.0f;
  for (int i = 0; i < 800 && (agent.pathPending() || agent.remainingDistance() > agent.stoppingDistance); ++i) {
    Step();
    furthestZ = std::max(furthestZ, agent.transform().Position().z);
  }
  EXPECT_NEAR(agent.transform().Position().x, 5.0f, 0.5f);
  EXPECT_GT(furthestZ, 5.5f);
}

TEST_F(NavComponentsTest, AnAgentOfAnUnknownTypeStaysOffTheMeshAndSaysWhy) {
  world.LoadSceneNow("Level");
  GameObject& tank = world.CreateObject("Tank");
  tank.SetActive(false);
  auto& agent = tank.AddComponent<NavMeshAgent>();
  agent.agentType = "Hovercraft";
  tank.SetActive(true);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "NavMeshAgent on 'Tank' stays off the mesh: no agent type 'Hovercraft' is registered"));
  engine::NavMeshHit hit;
  EXPECT_FALSE(engine::NavMeshQuery::SamplePosition({3, 0, 3}, hit, 2.0f, {.agentType = "Hovercraft"}));
}

TEST_F(NavComponentsTest, AnAdditiveSceneExtendsTheMeshAndKeepsTheAgentsGoing) {
  world.LoadSceneNow("Level");
  NavMeshAgent& agent = Soldier({5, 0, 5});
  ASSERT_TRUE(agent.SetDestination({5, 0, 9}));
  Step(10);
  const Vec3 before = agent.transform().Position();

  world.LoadSceneNow("Annex", engine::LoadSceneMode::Additive);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(Near(agent.transform().Position(), before, 0.1f));
  StepSeconds(3.0);
  EXPECT_NEAR(agent.transform().Position().z, 9.0f, 0.5f);

  // The annex floor joins on at z = 10 and is walkable now.
  ASSERT_TRUE(agent.SetDestination({5, 0, 25}));
  Step();
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(NavComponentsTest, TheMeshIsMadeOnceAsTheLevelLoadsAndNotAgainWhileItRuns) {
  world.LoadSceneNow("Level");
  EXPECT_EQ(navigation.MeshesMade(), 1);
  // Agents coming, walking, going and dying, and objects destroyed, leave the mesh as it is.
  NavMeshAgent& walker = Soldier({-5, 0, -5});
  ASSERT_TRUE(walker.SetDestination({5, 0, -5}));
  NavMeshAgent& other = Soldier({5, 0, 5});
  StepSeconds(2.0);
  other.enabled(false);
  other.enabled(true);
  world.Destroy(other.gameObject());
  world.Destroy(*world.Find("Level/Island"));
  StepSeconds(2.0);
  EXPECT_EQ(navigation.MeshesMade(), 1);
  // A scene load is new geometry: the mesh is made again, once.
  world.LoadSceneNow("Annex", engine::LoadSceneMode::Additive);
  Step(10);
  EXPECT_EQ(navigation.MeshesMade(), 2);
}

TEST_F(NavComponentsTest, ABakedMeshIsReadInsteadOfBuiltAndTheBakeIsNeverWritten) {
  const engine::TempDir bake;
  navigation.SetMeshCache(bake.Path());  // what kestrel sim --bake-nav-meshes does
  world.LoadSceneNow("Level");
  ASSERT_EQ(navigation.MeshesMade(), 1);
  const int polygons = navigation.mesh()->PolygonCount();
  const auto files = [&bake] {
    return std::distance(std::filesystem::directory_iterator(bake.Path()), std::filesystem::directory_iterator());
  };
  ASSERT_EQ(files(), 1);

  navigation.SetMeshCache({});
  navigation.SetBakedMeshes(bake.Path());
  ASSERT_TRUE(navigation.BuildNow());
  EXPECT_EQ(navigation.MeshesMade(), 1);
  EXPECT_EQ(navigation.mesh()->PolygonCount(), polygons);
  NavMeshAgent& agent = Soldier({-5, 0, -5});
  EXPECT_TRUE(agent.SetDestination({5, 0, -5}));

  // Geometry the bake lacks is built, and not added to the bake.
  world.LoadSceneNow("Annex", engine::LoadSceneMode::Additive);
  EXPECT_EQ(navigation.MeshesMade(), 2);
  EXPECT_EQ(files(), 1);
}

TEST_F(NavComponentsTest, AnAgentsColliderMeetsTriggersOnTheWay) {
  world.LoadSceneNow("Level");
  GameObject& zone = world.CreateObject("Zone");
  zone.transform().SetPosition({5, 1, 0});
  auto& box = zone.AddComponent<BoxCollider>();
  box.size({2, 2, 2});
  box.isTrigger(true);
  NavMeshAgent& agent = Soldier({5, 0, -6});
  agent.gameObject().AddComponent<engine::CapsuleCollider>().center({0, 1, 0});
  auto& entries = agent.gameObject().AddComponent<Entries>();

  agent.SetDestination({5, 0, 6});
  StepSeconds(5.0);
  EXPECT_EQ(entries.count, 1);
}

TEST_F(NavComponentsTest, WithoutAMeshAnAgentStaysPutAndRefusesDestinations) {
  NavMeshAgent& agent = Soldier({0, 0, 0});
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({3, 0, 0}));
  Step(5);
  EXPECT_EQ(agent.transform().Position(), Vec3(0.0f));
}

}  // namespace
