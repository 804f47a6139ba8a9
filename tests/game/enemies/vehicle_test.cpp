// Enemy vehicles: routes driven in order, patrols that roll through their points, the turn-about
// for a point behind, the troop transport's unloading, pause and resume, missile damage with its
// single kill report, and vehicles created from the level's wave records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/enemy_manager.h"
#include "game/core/game_controller.h"
#include "game/core/gameplay_controller.h"
#include "game/core/level_controller.h"
#include "game/core/level_data.h"
#include "game/enemies/drone_enemy_ai_manager.h"
#include "game/enemies/drone_enemy_damage.h"
#include "game/enemies/movement_way_point.h"
#include "game/enemies/nav_mesh_vehicle_movement.h"
#include "platform/hudmarkers/marker_element.h"
#include "tests/game/enemies/missile_blast.h"
#include "tests/game/enemies/soldier_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::NavMeshAgent;
using engine::Vec3;
using game::DroneEnemyDamage;
using game::GameController;
using game::MovementWayPoint;
using game::NavMeshVehicleMovement;
using testing_support::EventCounter;

// Builds vehicles from parts, steps the world and compares where they drive and what state they
// end in. A route is a parent object whose children are the points, and a vehicle's movement
// component hands these to its agent; on a troop transport MovementWayPoint steers the agent
// instead. Damage comes in as messages carrying a missile's collider, and its effects are read
// from the vehicle, the gameplay kill count, the registry and the event the waves listen to.
// Components are wired before the first step that follows, because that is when they start. Many
// timing checks come in pairs, one just before and one just after the expected moment.
constexpr float kSpeed = 6.0f;     // [m/s]
constexpr float kStopping = 1.0f;  // [m] the vehicles' stopping distance

// Distance on the ground plane; height is left out, so a difference in y never counts as being
// away from a point.
float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Vehicles made as the templates make them (body, box, agent of the vehicle type, movement,
// damage receiver, two wheels a side) on the soldier fixture's 60 m floor.
class VehicleTest : public testing_support::SoldierFixture {
protected:
  // A vehicle at `position` facing `yaw` degrees from +z, driving `route` (if any).
  NavMeshVehicleMovement& Vehicle(const std::string& name, Vec3 position, float yaw = 0.0f,
                                  GameObject* route = nullptr) {
    GameObject& vehicle = world.CreateObject(name);
    vehicle.SetTag("Enemy");
    vehicle.transform().SetPositionAndRotation(position, engine::Euler({0.0f, yaw, 0.0f}));
    return Equip(vehicle, route);
  }

  // A troop transport's vehicle component only holds its health and identity: MovementWayPoint
  // steers the agent.
  NavMeshVehicleMovement& EquipTransport(GameObject& transport) {
    NavMeshVehicleMovement& movement = Equip(transport, nullptr);
    // Equip has just wired the agent, so the reference is cleared after it. The agent component
    // stays on the object for MovementWayPoint; leaving the reference set would give one agent two
    // drivers.
    movement.navMeshAgent = nullptr;
    return movement;
  }

  // Hides the soldier fixture's Equip inside this class, while MakeSoldier keeps using its own. A
  // null route is allowed and leaves the vehicle standing where it is.
  NavMeshVehicleMovement& Equip(GameObject& vehicle, GameObject* route) {
    auto& body = vehicle.AddComponent<engine::Rigidbody>();
    // The body starts kinematic, so the agent moves it and not the physics; the missile test later
    // expects a destroyed vehicle's body to have been set free.
    body.isKinematic = true;
    body.useGravity = false;
    auto& box = vehicle.AddComponent<engine::BoxCollider>();
    box.size({2.5f, 2.0f, 5.0f});
    // Centred 1 m up with a height of 2 m, the box reaches from y = 0 to y = 2, so its underside
    // is level with the object's origin.
    box.center({0.0f, 1.0f, 0.0f});
    auto& agent = vehicle.AddComponent<NavMeshAgent>();
    agent.agentType = NavMeshVehicleMovement::kAgentType;
    agent.acceleration = 8.0f;
    agent.angularSpeed = 120.0f;
    agent.stoppingDistance = kStopping;
    auto& movement = vehicle.AddComponent<NavMeshVehicleMovement>();
    movement.navMeshAgent = &agent;
    movement.rig = &body;
    movement.speed = kSpeed;
    movement.Health = 1000;
    movement.WayPoint_Pack = route;
    for (const char* side : {"Left", "Right"}) {
      for (int i = 0; i < 2; ++i) {
        GameObject& wheel = vehicle.CreateChild(std::string("Wheel") + side + std::to_string(i));
        (side[0] == 'L' ? movement.WheelsLeft : movement.WheelsRight).emplace_back(&wheel);
      }
    }
    // The receiver needs this reference before the next step: one that starts without it is
    // refused and ignores hits.
    vehicle.AddComponent<DroneEnemyDamage>().navMeshVehicleMovement = &movement;
    return movement;
  }

  // The order of the children is the order of the route, so the index of a point in `points`
  // equals its index in the route and can be compared with `way` and with the visits from Drive.
  GameObject& Route(const std::string& name, const std::vector<Vec3>& points) {
    GameObject& route = world.CreateObject(name);
    for (size_t i = 0; i < points.size(); ++i) {
      route.CreateChild(name + std::to_string(i)).transform().SetPosition(points[i]);
    }
    return route;
  }

  // Steps up to `seconds`, noting each route point the vehicle comes within its stopping
  // distance (and a half) of, once per visit; `each` sees every frame.
  template <class Each>
  std::vector<int> Drive(NavMeshVehicleMovement& vehicle, const std::vector<Vec3>& points, double seconds,
                         Each&& each) {
    std::vector<int> visits;
    for (int frame = 0; frame < static_cast<int>(seconds / kFrameTime); ++frame) {
      Step();
      const Vec3 at = vehicle.transform().Position();
      for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        // Only the latest visit is compared, so staying near a point counts once while a later lap
        // counts it again. The reach is 1.5 m, so points less than 3 m apart could both be in
        // range and would be added in turn every frame.
        if (Flat(at, points[static_cast<size_t>(i)]) < kStopping + 0.5f && (visits.empty() || visits.back() != i)) {
          visits.push_back(i);
        }
      }
      each();
    }
    return visits;
  }
  std::vector<int> Drive(NavMeshVehicleMovement& vehicle, const std::vector<Vec3>& points, double seconds) {
    return Drive(vehicle, points, seconds, [] {});
  }

  // Hides the soldier version of the same name. It dereferences the agent, so it cannot be used on
  // a transport, whose movement component has no agent; fetch the component from the object there.
  static NavMeshAgent& AgentOf(NavMeshVehicleMovement& vehicle) { return *vehicle.navMeshAgent.Get(); }

  // A missile of that tag: the box collider a missile's blast sends.
  engine::Collider& Missile(const char* tag) {
    GameObject& missile = world.CreateObject(std::string("Missile") + tag);
    missile.SetTag(tag);
    // At 50 m up, the missile's own box overlaps nothing on the floor; it takes part only as the
    // argument of a message.
    missile.transform().SetPosition({0.0f, 50.0f, 0.0f});
    return missile.AddComponent<engine::BoxCollider>();
  }

  const std::vector<Vec3> abc{{0, 0, -12}, {5, 0, 0}, {0, 0, 12}};
  engine::Material wreckLook;
};

TEST_F(VehicleTest, ARouteIsDrivenInOrderAndTheLastPointHoldsTheVehicle) {
  NavMeshVehicleMovement& vehicle = Vehicle("Truck", {0, 0, -24}, 0.0f, &Route("Route", abc));
  // From z = -24 the route measures 12 + 13 + 13 = 38 m, a little over 6 s at full speed, so 20 s
  // also covers the braking and shows that the vehicle stays at the end.
  const std::vector<int> visits = Drive(vehicle, abc, 20.0);
  EXPECT_EQ(visits, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(AgentOf(vehicle).isStopped());
  EXPECT_LT(Flat(vehicle.transform().Position(), abc[2]), kStopping + 0.1f);
  EXPECT_EQ(vehicle.way, 2) << "a vehicle that does not patrol keeps its last point";
  EXPECT_TRUE(AgentOf(vehicle).autoBraking);
}

TEST_F(VehicleTest, APatrolLoopsTheRouteAndRollsThroughItsPoints) {
  GameObject& route = Route("Route", abc);
  NavMeshVehicleMovement& vehicle = Vehicle("Tank", {0, 0, -24}, 0.0f, &route);
  vehicle.isPatrolling = true;
  NavMeshVehicleMovement& braking =
      Vehicle("Truck", {-20, 0, -24}, 0.0f, &Route("Other", {{-20, 0, -12}, {-20, 0, 0}}));
  // Both minimums start at full speed and can only fall. If the second vehicle never came near its
  // point, slowestBraking would stay at 6 and its check would fail.
  float slowest = kSpeed;
  float slowestBraking = kSpeed;
  bool stopped = false;
  const std::vector<int> visits = Drive(vehicle, abc, 30.0, [&] {
    const NavMeshAgent& agent = AgentOf(vehicle);
    stopped = stopped || agent.isStopped();
    // Once under way, passing its points.
    if (engine::Time::time() > 4.0) slowest = std::min(slowest, engine::Length(agent.velocity()));
    const Vec3 other = braking.transform().Position();
    // Sampled only within 2 m of the first of two points, so neither the start from rest, 12 m
    // away, nor the final stop is mistaken for braking at a point passed on the way.
    if (Flat(other, {-20, 0, -12}) < 2.0f)
      slowestBraking = std::min(slowestBraking, engine::Length(AgentOf(braking).velocity()));
  });
  // Guards the slice of five below, which would run past the end of a shorter list. Those five
  // visits take 12 + 13 + 13 + 24 + 13 = 75 m, about 12.5 s of the 30 s at full speed.
  ASSERT_GE(visits.size(), 5u);
  EXPECT_EQ(std::vector<int>(visits.begin(), visits.begin() + 5), (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_FALSE(stopped);
  EXPECT_GT(slowest, 0.4f * kSpeed) << "it never brakes at its points";
  EXPECT_LT(slowestBraking, 0.5f) << "a vehicle that does not patrol brakes at each point";
}

TEST_F(VehicleTest, TheTurnPointLiesOnTheCircleToTheDestinationsSide) {
  NavMeshVehicleMovement& vehicle = Vehicle("Tank", {0, 0, 0});
  struct Case {
    const char* label;
    Vec3 destination;
    Vec3 expected;
  };
  // 4 * sin(60 degrees) = 4 * 0.866 = 3.46. The sides are not mirror images: from the origin the
  // point lies 6 m to the left or 2 m to the right, but equally far ahead on both.
  const float ahead = 4.0f * std::sin(std::numbers::pi_v<float> / 3.0f);  // 3.46 m
  const Case cases[] = {
      {"behind on the left", {-1, 0, -15}, {-6, 0, ahead}},
      {"behind on the right", {1, 0, -15}, {2, 0, ahead}},
      {"dead behind counts as right", {0, 0, -15}, {2, 0, ahead}},
      {"ahead on the left", {-8, 0, 5}, {-6, 0, ahead}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The last case gives the same point as the first although its destination is ahead: only the
    // side matters here, and whether a turn is needed at all is decided elsewhere.
    const Vec3 point = vehicle.FindTurnPoint(c.destination);
    EXPECT_NEAR(point.x, c.expected.x, 0.01f);
    EXPECT_NEAR(point.z, c.expected.z, 0.01f);
  }
  // Off the mesh (at the floor's edge) there is nowhere to turn: it heads for the destination.
  vehicle.transform().SetPosition({28.5f, 0, 0});
  // This destination is half a metre to the right, so the turn point would be at x = 28.5 + 2 =
  // 30.5, past the edge of the floor.
  EXPECT_TRUE(testing_support::Near(vehicle.FindTurnPoint({29, 0, -15}), Vec3{29, 0, -15}));
}

TEST_F(VehicleTest, APointBehindIsReachedByTurningAbout) {
  const Vec3 behind{-1, 0, -15};
  NavMeshVehicleMovement& vehicle = Vehicle("Tank", {0, 0, 0}, 0.0f, &Route("Route", {behind}));
  NavMeshAgent& agent = AgentOf(vehicle);
  std::vector<Vec3> turnPoints;
  bool started = false;
  Vec3 expectedFirst{};
  double offNoseAtEnd = 0.0;
  Vec3 destinationAtEnd{};
  // Runs until a turn-about has begun and ended again; the limit of 1000 frames keeps a turn that
  // never ends from hanging the test, and the assertions after the loop then report it.
  for (int frame = 0; frame < 1000 && !(started && !vehicle.isTurnRound); ++frame) {
    Step();
    if (!vehicle.isTurnRound) continue;
    if (!started) {
      started = true;
      // While turning, the route point is kept in realDest and the agent is sent to d1 instead, so
      // the two must be read separately.
      EXPECT_LT(Flat(vehicle.realDest, behind), 0.01f);
      EXPECT_FALSE(agent.autoBraking);
      // 6 m to the left and 3.46 m ahead of where it stands as it begins.
      const engine::Transform& t = vehicle.transform();
      expectedFirst =
          t.Position() - t.Right() * 6.0f + t.Forward() * (4.0f * std::sin(std::numbers::pi_v<float> / 3.0f));
    }
    // d1 is noted only when it has moved by more than a centimetre, so the list holds one entry
    // for each new turn point and not one for each frame.
    if (turnPoints.empty() || !testing_support::Near(turnPoints.back(), vehicle.d1, 0.01f))
      turnPoints.push_back(vehicle.d1);
    // Overwritten in every turning frame and skipped once the turn is over, so after the loop
    // these two hold the state of the last frame that was still turning.
    offNoseAtEnd = vehicle.DegreesOffNose(behind);
    destinationAtEnd = agent.destination();
  }
  ASSERT_TRUE(started);
  ASSERT_FALSE(vehicle.isTurnRound) << "the turn-about ends";
  // Must hold before turnPoints[0] is read below.
  ASSERT_GE(turnPoints.size(), 2u) << "a new turn point while the destination is still behind";
  EXPECT_LT(Flat(turnPoints[0], expectedFirst), 0.01f);
  EXPECT_GT(offNoseAtEnd, 0.0);
  // The frame it ended, the destination lay under 90 degrees off the nose and the agent took it.
  EXPECT_LT(vehicle.DegreesOffNose(behind), 90.0);
  EXPECT_GT(Flat(destinationAtEnd, behind), 1.0f) << "until then it headed for a turn point";
  EXPECT_LT(Flat(agent.destination(), behind), 0.01f);
  EXPECT_TRUE(agent.autoBraking);
  EXPECT_FALSE(vehicle.hasSetTurnRoundDes);

  // The route has this one point and the vehicle does not patrol, so after the turn it drives
  // there and stops for good.
  Drive(vehicle, {behind}, 10.0);
  EXPECT_LT(Flat(vehicle.transform().Position(), behind), kStopping + 0.1f);
  EXPECT_TRUE(agent.isStopped());
}

TEST_F(VehicleTest, ExactlyNinetyDegreesOffTheNoseStartsNoTurnAbout) {
  struct Case {
    const char* label;
    Vec3 destination;
    bool turns;
  };
  // The third case lies atan(0.3 / 10) = 1.7 degrees behind square, so about 91.7 degrees off the
  // nose. Together the cases pin the comparison as strictly greater than 90.
  const Case cases[] = {
      {"square to the right", {10, 0, 0}, false},
      {"square to the left", {-10, 0, 0}, false},
      {"a little behind the right", {10, 0, -0.3f}, true},
  };
  float z = -20.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Raised before use, so the vehicles stand at z = -10, 0 and 10, each in a row of its own.
    z += 10.0f;
    const Vec3 start{0, 0, z};
    const Vec3 to = start + c.destination;
    NavMeshVehicleMovement& vehicle = Vehicle(c.label, start, 0.0f, &Route(std::string(c.label) + " route", {to}));
    // Its nose stays put, so the way to the point keeps its angle while it slides there.
    AgentOf(vehicle).updateRotation = false;
    bool turned = false;
    for (int frame = 0; frame < 30; ++frame) {
      Step();
      turned = turned || vehicle.isTurnRound;
    }
    EXPECT_EQ(turned, c.turns);
    // Takes this vehicle out of the world's way before the next one drives.
    vehicle.gameObject().SetActive(false);
  }
}

TEST_F(VehicleTest, TheWheelsSpinWithTheSpeedOppositeWaysOnTheTwoSides) {
  NavMeshVehicleMovement& vehicle = Vehicle("Truck", {0, 0, -24}, 0.0f, &Route("Route", {{0, 0, 20}}));
  StepSeconds(1.0);
  EXPECT_EQ(vehicle.tyreSpeed, kSpeed) << "far from the point: the spin is capped by the speed";
  const float left = engine::EulerAngles(vehicle.WheelsLeft[0].Get()->transform().LocalRotation()).x;
  const float right = engine::EulerAngles(vehicle.WheelsRight[0].Get()->transform().LocalRotation()).x;
  EXPECT_NE(left, 0.0f);
  // The angles may come back as 10 and 350, whose sum is 360 and not 0; the remainder folds full
  // turns away, so opposite spins give 0 either way.
  EXPECT_NEAR(std::remainder(left + right, 360.0f), 0.0f, 0.01f);
  // Arrived and stopped: the wheels rest.
  StepSeconds(15.0);
  EXPECT_TRUE(AgentOf(vehicle).isStopped());
  const engine::Quat resting = vehicle.WheelsLeft[0].Get()->transform().LocalRotation();
  Step(5);
  // Compared exactly over five more frames: even a very slow creep of the wheels would change the
  // rotation.
  EXPECT_EQ(vehicle.WheelsLeft[0].Get()->transform().LocalRotation(), resting);
}

TEST_F(VehicleTest, WhileItsPathIsWorkedOutTheWheelsTurnNoFasterThanTheSpeed) {
  // Its first path, not planned yet: no path, and the distance left reads as infinite.
  NavMeshVehicleMovement& vehicle = Vehicle("Truck", {0, 0, -24});
  Step();
  ASSERT_TRUE(AgentOf(vehicle).SetDestination({0, 0, 10}));
  // There must be no step between SetDestination and RotateWheels, since the path could then be
  // planned and the distance would no longer be infinite.
  ASSERT_TRUE(AgentOf(vehicle).pathPending());
  ASSERT_FALSE(AgentOf(vehicle).hasPath());
  vehicle.RotateWheels();
  EXPECT_EQ(vehicle.tyreSpeed, kSpeed);
  const engine::Quat pose = vehicle.WheelsLeft[0].Get()->transform().LocalRotation();
  // An infinite spin would put NaN into the rotation and the wheel would never recover from it;
  // the cap turns min(infinity, 6) into 6 first.
  EXPECT_TRUE(std::isfinite(pose.x) && std::isfinite(pose.w));
}

TEST_F(VehicleTest, TheTransportUnloadsItsTroopOnceAtTheEndOfItsRoute) {
  auto& registry = world.CreateObject("Registry").AddComponent<game::DroneEnemyAIManager>();
  game::EnemyAI& troop = MakeSoldierTemplate("Rifleman");
  troop.gameObject().SetTag("Enemy");
  const std::vector<Vec3> points{{0, 0, -10}, {10, 0, 0}, {10, 0, 12}};
  // The same template and registry serve both rounds; the transport, its stops and its standing
  // positions are made anew.
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    GameObject& transport = world.CreateObject("Transport");
    transport.transform().SetPosition({0, 0, -22});
    NavMeshVehicleMovement& movement = EquipTransport(transport);
    auto& way = transport.AddComponent<MovementWayPoint>();
    for (size_t i = 0; i < points.size(); ++i)
      way.waypoints.emplace_back(&MakePoint("Stop" + std::to_string(i), points[i]));
    for (int i = 0; i < 4; ++i) way.SoldierStandingPositions.emplace_back(&MakePoint("Stand" + std::to_string(i), {}));
    way.soldierToSpawn = &troop.gameObject();
    way.isloop = loop;

    std::vector<double> unloaded;
    std::vector<GameObject*> soldiers;
    double farFromLastStop = 0.0;
    for (int frame = 0; frame < static_cast<int>(30.0 / kFrameTime); ++frame) {
      Step();
      for (engine::Transform* child : transport.transform().Children()) {
        GameObject& c = child->Owner();
        // The wheels are children of the transport too, so a child counts as a soldier only if it
        // has an EnemyAI, and only the first time it is seen.
        if (c.GetComponent<game::EnemyAI>() == nullptr || std::count(soldiers.begin(), soldiers.end(), &c) != 0)
          continue;
        soldiers.push_back(&c);
        unloaded.push_back(engine::Time::time());
        if (unloaded.size() == 1) {
          EXPECT_LT(Flat(transport.transform().Position(), points[2]), kStopping + 0.2f) << "at the third point";
        }
      }
      // Measured from the first unloading on, otherwise the drive towards the last stop would
      // count as having left it.
      if (!unloaded.empty())
        farFromLastStop = std::max(farFromLastStop, double(Flat(transport.transform().Position(), points[2])));
    }
    // The test gives four standing positions but sets no count, so the number has to come from the
    // transport itself.
    EXPECT_EQ(way.numberOfSoldiersToSpawn, 4);
    ASSERT_EQ(unloaded.size(), 4u) << "one soldier per standing position, and no more";
    // Soldiers come out one second apart; the margin of 0.03 s allows for times that can only fall
    // on whole frames.
    for (size_t i = 1; i < unloaded.size(); ++i) EXPECT_NEAR(unloaded[i] - unloaded[i - 1], 1.0, 0.03);
    for (GameObject* soldier : soldiers) {
      EXPECT_EQ(std::count(registry.listOfEnemyAiAgents.begin(), registry.listOfEnemyAiAgents.end(), soldier), 1);
    }
    EXPECT_TRUE(way.isSpawnStarted);
    if (loop) {
      EXPECT_GT(farFromLastStop, 10.0) << "it drives the route again";
    } else {
      EXPECT_LT(farFromLastStop, kStopping + 0.5) << "it waits at the last point";
    }
    // The vehicle component has not advanced a route of its own, as all the driving went through
    // MovementWayPoint.
    EXPECT_EQ(movement.way, 0);
    // The old transport has to be gone before the next round, because a second one in the scene
    // loses its MovementWayPoint. The step lets the removal take effect.
    world.Destroy(transport);
    Step();
  }
}

TEST_F(VehicleTest, AnUnloadedSoldierHasNoRecordAndCountsAsARifleSoldier) {
  // In Tank mode a rocket soldier takes the player for its target; a rifle soldier does not.
  SelectControlType(game::ControlType::Tank);
  MakePlayer({0, 0, 25});
  game::EnemyAI& troop = MakeSoldierTemplate("Rifleman");
  troop.customState = game::CustomStartState::Shoot;
  GameObject& transport = world.CreateObject("Transport");
  transport.AddComponent<NavMeshAgent>();
  auto& way = transport.AddComponent<MovementWayPoint>();
  // The stop is at the transport's own position, so it has arrived from the outset and unloads
  // without driving.
  way.waypoints.emplace_back(&MakePoint("Stop", {0, 0, 0}));
  way.soldierToSpawn = &troop.gameObject();
  way.numberOfSoldiersToSpawn = 1;
  StepSeconds(3.0);
  // This transport is built without wheels, so its single child can only be the soldier.
  ASSERT_EQ(transport.transform().Children().size(), 1u);
  auto* soldier = transport.transform().Children()[0]->Owner().GetComponent<game::EnemyAI>();
  ASSERT_NE(soldier, nullptr);
  EXPECT_FALSE(soldier->enemiesData);
  EXPECT_FALSE(soldier->player);
  EXPECT_FALSE(soldier->target);
}

TEST_F(VehicleTest, ASecondTransportRemovesItsTransportComponent) {
  GameObject& first = world.CreateObject("First");
  auto& one = first.AddComponent<MovementWayPoint>();
  one.waypoints.emplace_back(&MakePoint("Stop", {0, 0, 5}));
  GameObject& second = world.CreateObject("Second");
  // The second transport gets the same valid stops, so its removal cannot be put down to an empty
  // route. Its object stays; only the component goes.
  second.AddComponent<MovementWayPoint>().waypoints = one.waypoints;
  Step();
  EXPECT_EQ(MovementWayPoint::Instance(), &one);
  EXPECT_EQ(second.GetComponent<MovementWayPoint>(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "MovementWayPoint on 'Second': the scene has a troop transport already"));
}

TEST_F(VehicleTest, PauseStopsBothKindsAndEachResumesOnItsOwnEvent) {
  NavMeshVehicleMovement& vehicle = Vehicle("Tank", {-10, 0, -20}, 0.0f, &Route("Route", {{-10, 0, 20}}));
  GameObject& transport = world.CreateObject("Transport");
  transport.transform().SetPosition({10, 0, -20});
  EquipTransport(transport);
  auto& way = transport.AddComponent<MovementWayPoint>();
  way.waypoints.emplace_back(&MakePoint("Stop", {10, 0, 20}));
  StepSeconds(1.0);
  NavMeshAgent& tank = AgentOf(vehicle);
  // Read from the object because the transport's movement component holds no agent.
  NavMeshAgent& truck = *transport.GetComponent<NavMeshAgent>();
  ASSERT_FALSE(tank.isStopped());
  ASSERT_FALSE(truck.isStopped());

  GameController::gamePaused.Raise();
  // Checked with no step after Raise: the handlers stop the agents within the call itself.
  EXPECT_TRUE(tank.isStopped());
  EXPECT_TRUE(truck.isStopped());
  GameController::gameStarted.Raise();
  EXPECT_TRUE(tank.isStopped()) << "the vehicle waits for the game to resume";
  EXPECT_FALSE(truck.isStopped()) << "the transport moves on when the game starts";
  // Pauses again because the transport has just moved off; both must be stopped before the resume
  // event is tried.
  GameController::gamePaused.Raise();
  GameController::gameResumed.Raise();
  EXPECT_FALSE(tank.isStopped());
  EXPECT_TRUE(truck.isStopped()) << "the transport waits for the game to start";
  const Vec3 before = vehicle.transform().Position();
  StepSeconds(0.5);
  EXPECT_GT(Flat(vehicle.transform().Position(), before), 1.0f);
}

TEST_F(VehicleTest, AMissileHitCostsHealthByItsTagAndTheDestroyingHitReportsOneKill) {
  SelectControlType(game::ControlType::Drone);
  auto& gameplay = world.CreateObject("Gameplay").AddComponent<game::GameplayController>();
  auto& registry = world.CreateObject("Registry").AddComponent<game::DroneEnemyAIManager>();
  engine::Material* burnt = &wreckLook;
  struct Case {
    const char* label;
    const char* tag;
    int health;
    int hitsToKill;  // 0: none kills
    int healthAfterFirst;
  };
  // One "Rocket" hit costs 550: 1000 falls to 450, and the second hit destroys. A "RocketHoming"
  // hit costs 1100, so 1100 falls to exactly 0, and 0 already counts as destroyed. Other tags cost
  // nothing.
  const Case cases[] = {
      {"one-tap missile", "Rocket", 1000, 2, 450},
      {"homing missile at exactly its damage", "RocketHoming", 1100, 1, 0},
      {"anything else", "Missile", 1000, 0, 1000},
  };
  float x = -20.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    NavMeshVehicleMovement& vehicle = Vehicle(c.label, {x += 10.0f, 0, 0});
    vehicle.Health = c.health;
    vehicle.EnemyID = 7;
    vehicle.Countable = true;
    GameObject& look = vehicle.gameObject().CreateChild("Hull");
    look.AddComponent<engine::MeshRenderer>();
    GameObject& fire = vehicle.gameObject().CreateChild("Fire");
    fire.SetActive(false);
    auto& damage = *vehicle.gameObject().GetComponent<DroneEnemyDamage>();
    damage.wreckMaterial = burnt;
    damage.wreckEffects = &fire;
    auto& marker = vehicle.gameObject().CreateChild("Marker").AddComponent<platform::hudmarkers::MarkerElement>();
    vehicle.markerElement = &marker;
    registry.listOfEnemyAiAgents.emplace_back(&vehicle.gameObject());
    // Lets the vehicle and its receiver start before the first blast reaches them.
    Step();
    // The gameplay object is shared by all cases, so kills are counted as the difference from
    // here.
    const int killsBefore = gameplay.enemiesKilled;
    EventCounter reports(game::EnemyManager::CheckPrioritykillDelegates);
    engine::Collider& missile = Missile(c.tag);
    GameObject& object = vehicle.gameObject();

    engine::Collider* struck[] = {object.GetComponent<engine::BoxCollider>()};
    // Three hits even where fewer destroy: further blasts on the wreck must not add a kill. For
    // "Rocket" the expected difference after each hit is 0, 1, 1.
    for (int hit = 1; hit <= 3; ++hit) {
      testing_support::SendBlast(struck, &missile, 1000.0f);  // all four messages, as a blast sends them
      if (hit == 1) {
        EXPECT_EQ(vehicle.Health, c.healthAfterFirst);
      }
      EXPECT_EQ(gameplay.enemiesKilled - killsBefore, c.hitsToKill != 0 && hit >= c.hitsToKill ? 1 : 0)
          << "hit " << hit;
    }
    if (c.hitsToKill == 0) {
      EXPECT_FALSE(damage.isDead);
      // Waits longer than the 3 s a death report takes, so a late one would still be caught.
      StepSeconds(4.0);
      EXPECT_EQ(reports.count, 0);
      continue;
    }
    // Destroyed: no longer driving, on layer 0, untagged, off the registry, a burning wreck.
    EXPECT_TRUE(damage.isDead);
    EXPECT_EQ(object.GetComponent<NavMeshVehicleMovement>(), nullptr);
    EXPECT_EQ(object.GetComponent<NavMeshAgent>(), nullptr);
    EXPECT_EQ(object.layer, 0);
    EXPECT_EQ(object.tag(), "Untagged");
    EXPECT_FALSE(object.GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(std::count(registry.listOfEnemyAiAgents.begin(), registry.listOfEnemyAiAgents.end(), &object), 0);
    EXPECT_EQ(look.GetComponent<engine::MeshRenderer>()->material.Get(), burnt);
    EXPECT_TRUE(fire.activeSelf());
    EXPECT_FALSE(marker.HasCompassMarker());
    // The death reaches the waves 3 s after the hit, once; the wreck goes 3 s after that.
    StepSeconds(2.9);
    // The checks fall at 2.9, 3.1, 5.9 and 6.2 s after the hits, on either side of the report at 3
    // s and the removal at 6 s.
    EXPECT_EQ(reports.count, 0);
    StepSeconds(0.2);
    EXPECT_EQ(reports.count, 1);
    // A Ref turns false once its object is destroyed, whereas the plain reference would dangle and
    // must not be used after that.
    engine::Ref<GameObject> wreck = &object;
    StepSeconds(2.8);
    EXPECT_TRUE(wreck);
    StepSeconds(0.3);
    EXPECT_FALSE(wreck);
    EXPECT_EQ(reports.count, 1);
  }
  EXPECT_TRUE(log.Contains(LogLevel::Info, "enemy is dead with griffin"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "enemy is dead with homing"));
}

TEST_F(VehicleTest, AReceiverWithoutItsVehicleRefusesToWork) {
  GameObject& wreck = world.CreateObject("Wreck");
  auto& damage = wreck.AddComponent<DroneEnemyDamage>();
  Step();
  EXPECT_TRUE(damage.IsRefused());
  // Sent by name straight to the object; a refused receiver must ignore it, although the tag is
  // one that does damage.
  wreck.SendMessage("DamageFromRocket", &Missile("Rocket"));
  EXPECT_FALSE(damage.isDead);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "has no navMeshVehicleMovement"));
}

TEST_F(VehicleTest, WaveRecordsCreateVehiclesOnTheirRoutes) {
  auto& manager = world.CreateObject("EnemyManager").AddComponent<game::EnemyManager>();
  GameObject& tank = world.CreateTemplate("TankEnemy");
  Equip(tank, nullptr);
  auto& marker = tank.CreateChild("Marker").AddComponent<platform::hudmarkers::MarkerElement>();
  tank.GetComponent<NavMeshVehicleMovement>()->markerElement = &marker;
  manager.tankEnemy = &tank;
  manager.suvEnemy = &tank;

  game::LevelData data;
  // Sized once at the start because the level data keeps pointers to the elements; growing the
  // vector later would leave them dangling.
  std::vector<game::Enemies> records(3);
  data.chunk.resize(2);
  game::ChunkEnemyPosition placed;
  GameObject& route = Route("Route", {{-10, 0, 10}, {-10, 0, 20}});
  GameObject& bare = world.CreateObject("Bare");
  // The three kinds of route a record can have: one with points, an object without children, and
  // none.
  const GameObject* routes[] = {&route, &bare, nullptr};
  for (int i = 0; i < 3; ++i) {
    game::Enemies& r = records[static_cast<size_t>(i)];
    // The third record differs in everything at once: it is an SUV, friendly and not counted, so
    // it plays no part in finishing the chunk.
    r.soldierType = i == 2 ? game::EnemyType::SUV : game::EnemyType::Tank;
    r.Health = 1000 + i;
    r.EnemyID = 10 + i;
    r.Countable = i != 2;
    r.isFriendlyAI = i == 2;
    data.chunk[0].enemies.emplace_back(&r);
    GameObject& place = MakePoint("Place" + std::to_string(i), {-10.0f + 10.0f * i, 0, 0});
    placed.EnemyInfos.push_back({.enemyPosition = &place, .wayPoints = const_cast<GameObject*>(routes[i])});
  }
  auto& level = world.CreateObject("Level").AddComponent<game::LevelController>();
  level._LevelData = &data;
  level.ChunkEnemyPositions = {placed, {}};
  EventCounter waves(game::LevelController::waveSpawned);
  StepSeconds(0.6);  // the level begins its waves 0.5 s after it starts
  ASSERT_EQ(waves.count, 1);

  std::vector<NavMeshVehicleMovement*> vehicles;
  for (int i = 0; i < 3; ++i) {
    GameObject& place = *placed.EnemyInfos[static_cast<size_t>(i)].enemyPosition.Get();
    // Each vehicle is created as the child of its place, which is how it is matched to its record
    // here.
    ASSERT_EQ(place.transform().Children().size(), 1u);
    vehicles.push_back(place.transform().Children()[0]->Owner().GetComponent<NavMeshVehicleMovement>());
    ASSERT_NE(vehicles.back(), nullptr);
    EXPECT_EQ(vehicles.back()->Health, 1000 + i);
    EXPECT_EQ(vehicles.back()->EnemyID, 10 + i);
    EXPECT_EQ(vehicles.back()->Countable, i != 2);
    EXPECT_EQ(vehicles.back()->IsFriendlyAI, i == 2);
  }
  EXPECT_EQ(vehicles[0]->WayPoint_Pack.Get(), &route);
  EXPECT_FALSE(vehicles[1]->WayPoint_Pack) << "a waypoint object without children gives no route";
  StepSeconds(0.5);
  const platform::hudmarkers::MarkerElement& friendly = *vehicles[2]->markerElement.Get();
  EXPECT_TRUE(testing_support::Near(friendly.onScreenIcon.tint, engine::Vec4{0.4392157f, 0.87058824f, 1.0f, 1.0f}));
  EXPECT_TRUE(testing_support::Near(friendly.compassIcon.tint, engine::Vec4{0.4392157f, 0.87058824f, 1.0f, 1.0f}));

  StepSeconds(8.0);
  EXPECT_LT(Flat(vehicles[0]->transform().Position(), {-10, 0, 20}), kStopping + 0.1f);
  EXPECT_LT(Flat(vehicles[1]->transform().Position(), {0, 0, 0}), 0.01f) << "no route, no driving";

  // The chunk's two counted tanks destroyed: 3 s after the last, the next chunk spawns.
  engine::Collider& homing = Missile("RocketHoming");
  // The tanks have 1000 and 1001 health, both below the 1100 a homing missile takes, so one
  // message destroys each.
  vehicles[0]->gameObject().SendMessage("DamageFromRocket", &homing);
  vehicles[1]->gameObject().SendMessage("DamageFromRocket", &homing);
  StepSeconds(2.9);
  // The index already stands at 1 once the first chunk has spawned. The friendly SUV is still
  // alive when it moves on to 2, since only counted enemies hold a chunk back.
  EXPECT_EQ(level.currentChunkIndex, 1);
  StepSeconds(0.2);
  EXPECT_EQ(level.currentChunkIndex, 2);
}

}  // namespace
