/*
 * Checks how single bodies are created, pushed, moved, put to sleep and labelled in a
 * PhysicsWorld. Each test gets a new world and log from the fixture, acts on bodies through their
 * ids, advances time in steps of kStep and reads the outcome back through getters. Two
 * parameterized suites run one test over a table: definitions that must be refused with the text
 * they must log, and pushes with the velocity they must leave. The push tests turn gravity off
 * first, so that only the push counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/math_checks.h"

namespace engine::physics_test {
namespace {

class PhysicsBodiesTest : public PhysicsTest {
protected:
  // A cube with sides of 1 m, since Shape::Box takes half extents. The velocities expected in the
  // push table divide by the default mass, so changing it changes them too.
  BodyId Dynamic(Vec3 position = {0, 0, 0}, float mass = 2.0f) {
    return world.CreateBody(
        {.shape = Shape::Box(Vec3(0.5f)), .position = position, .kind = BodyKind::Dynamic, .mass = mass});
  }
};

struct BadDef {
  const char* name;
  BodyDef def;
  const char* error;
};

class PhysicsCreateBodyErrorTest : public PhysicsTest, public ::testing::WithParamInterface<BadDef> {};

// One flat triangle shared by the mesh cases. kPastTheEnd names vertex 3 where only 0 to 2 exist,
// and kTwoIndices stops before a full triangle.
const std::vector<Vec3> kTriangle{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
const std::vector<uint32_t> kTriangleIndices{0, 1, 2};
const std::vector<uint32_t> kPastTheEnd{0, 1, 3};
const std::vector<uint32_t> kTwoIndices{0, 1};

// A refused definition must leave nothing behind: the id is invalid, no body is counted, and the
// reason is in the log.
TEST_P(PhysicsCreateBodyErrorTest, RefusesWithAnErrorLine) {
  const BodyId id = world.CreateBody(GetParam().def);
  EXPECT_FALSE(world.IsValid(id));
  EXPECT_EQ(world.BodyCount(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().error)) << "lines: " << log.Lines().size();
}

// FlatBox has a half extent of zero on y only. DynamicMesh uses a valid mesh, so the kind alone is
// at fault, and layers -1 and 32 lie just outside the range 0 to 31. The last argument turns each
// name into a test name, which gtest needs to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsCreateBodyErrorTest,
    ::testing::Values(
        BadDef{"FlatBox", {.shape = Shape::Box({1, 0, 1})}, "half extents"},
        BadDef{"ZeroRadius", {.shape = Shape::Sphere(0)}, "radius"},
        BadDef{"NegativeCapsule", {.shape = Shape::Capsule(-1, 2)}, "radius"},
        BadDef{"MeshIndexPastTheEnd", {.shape = Shape::Mesh(kTriangle, kPastTheEnd)}, "past its last vertex"},
        BadDef{"MeshPartTriangle", {.shape = Shape::Mesh(kTriangle, kTwoIndices)}, "three indices"},
        BadDef{"DynamicMesh",
               {.shape = Shape::Mesh(kTriangle, kTriangleIndices), .kind = BodyKind::Dynamic},
               "cannot be dynamic"},
        BadDef{"Layer32", {.layer = 32}, "layer"}, BadDef{"NegativeLayer", {.layer = -1}, "layer"},
        BadDef{"ZeroMass", {.kind = BodyKind::Dynamic, .mass = 0}, "mass"}),
    [](const ::testing::TestParamInfo<BadDef>& param) { return param.param.name; });

// A push on a free 2 kg box without gravity, and the velocity it has one step later.
struct PushCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; the world and the body
  // come in as arguments.
  void (*push)(PhysicsWorld&, BodyId);
  Vec3 velocity;  // [m/s]
  bool spins;     // whether it turns as well
};

class PhysicsPushTest : public PhysicsBodiesTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PhysicsPushTest, ChangesTheVelocityByMomentum) {
  world.SetGravity({0, 0, 0});
  const BodyId box = Dynamic();
  GetParam().push(world, box);
  world.Step(kStep);
  EXPECT_TRUE(testing_support::Near(world.GetLinearVelocity(box), GetParam().velocity, 1e-3f));
  // Compares two truth values, so a case that must not turn is checked as well as one that must.
  // The limit of 1 degree per second keeps rounding from counting as a spin.
  EXPECT_EQ(Length(world.GetAngularVelocity(box)) > 1.0f, GetParam().spins);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsPushTest,
                         ::testing::Values(
                             // 10 N on 2 kg for 0.02 s: 0.1 m/s.
                             PushCase{"Force",
                                      [](PhysicsWorld& w, BodyId id) {
                                        w.AddForce(id, {10, 0, 0});
                                      },
                                      {0.1f, 0, 0},
                                      false},
                             PushCase{"ForceAtPosition",
                                      [](PhysicsWorld& w, BodyId id) {
                                        // Acts at the middle of the top face. The arm of 0.5 m
                                        // gives 5 N m about -z, and with a moment of inertia of
                                        // 1/3 kg m^2 that makes about 17 degrees per second after
                                        // one step, well over the limit. The linear velocity stays
                                        // that of a centred force.
                                        w.AddForceAtPosition(id, {10, 0, 0}, {0, 0.5f, 0});
                                      },
                                      {0.1f, 0, 0},
                                      true},
                             // 4 N s on 2 kg: 2 m/s.
                             PushCase{"Impulse",
                                      [](PhysicsWorld& w, BodyId id) {
                                        w.AddImpulse(id, {0, 0, 4});
                                      },
                                      {0, 0, 2},
                                      false},
                             PushCase{"ImpulseAtPosition",
                                      [](PhysicsWorld& w, BodyId id) {
                                        // The arm of 0.5 m along x adds a spin about -y, while the
                                        // centre still gains 4 / 2 = 2 m/s.
                                        w.AddImpulseAtPosition(id, {0, 0, 4}, {0.5f, 0, 0});
                                      },
                                      {0, 0, 2},
                                      true},
                             PushCase{"Velocity",
                                      [](PhysicsWorld& w, BodyId id) {
                                        w.SetLinearVelocity(id, {0, 3, 0});
                                      },
                                      {0, 3, 0},
                                      false},
                             PushCase{"AngularVelocity",
                                      [](PhysicsWorld& w, BodyId id) {
                                        w.SetAngularVelocity(id, {0, 90, 0});
                                      },
                                      {0, 0, 0},
                                      true}),
                         [](const ::testing::TestParamInfo<PushCase>& param) { return param.param.name; });

TEST_F(PhysicsBodiesTest, ForcesLastOneStep) {
  world.SetGravity({0, 0, 0});
  const BodyId box = Dynamic();
  world.AddForce(box, {10, 0, 0});
  // A force that was kept would give 0.3 m/s after three steps; 0.1 m/s shows that it acted in the
  // first one only.
  Steps(3);
  EXPECT_NEAR(world.GetLinearVelocity(box).x, 0.1f, 1e-3f);
}

TEST_F(PhysicsBodiesTest, AngularVelocityIsInDegreesPerSecond) {
  world.SetGravity({0, 0, 0});
  // Damping is off so that the spin keeps its speed for the whole second; otherwise the angle
  // would fall short of 90 degrees.
  const BodyId box =
      world.CreateBody({.shape = Shape::Box(Vec3(0.5f)), .kind = BodyKind::Dynamic, .angularDamping = 0.0f});
  world.SetAngularVelocity(box, {0, 90, 0});
  // This check alone would pass in any unit that setter and getter share. The angle turned after 1
  // s is what proves degrees.
  EXPECT_NEAR(world.GetAngularVelocity(box).y, 90.0f, 1e-3f);
  Steps(50);  // 1 s
  EXPECT_NEAR(Angle(world.GetTransform(box).rotation, kIdentity), 90.0f, 0.5f);
}

TEST_F(PhysicsBodiesTest, KinematicBodiesStayPutUntilMadeDynamic) {
  const BodyId box = Dynamic({0, 10, 0});
  world.SetKinematic(box, true);
  EXPECT_EQ(world.GetKind(box), BodyKind::Kinematic);
  world.AddImpulse(box, {0, 100, 0});  // ignored: not dynamic
  // Gravity is still on, so an unchanged position shows that neither it nor the impulse acts on a
  // kinematic body.
  Steps(10);
  EXPECT_EQ(world.GetTransform(box).position, Vec3(0, 10, 0));

  world.SetKinematic(box, false);
  EXPECT_EQ(world.GetKind(box), BodyKind::Dynamic);
  // 0.2 s of free fall is about 0.2 m, so y ends near 9.8. Had the impulse been stored, it would
  // now throw the box upwards at 100 / 2 = 50 m/s.
  Steps(10);
  EXPECT_LT(world.GetTransform(box).position.y, 9.9f);
}

TEST_F(PhysicsBodiesTest, AKinematicMoverPushesADynamicBodyAside) {
  world.SetGravity({0, 0, 0});
  const BodyId pusher = Box({-2, 0, 0}, Vec3(0.5f), BodyKind::Kinematic);
  const BodyId crate = Dynamic({0, 0, 0});
  for (int i = 1; i <= 25; ++i) {
    // The faces start 1 m apart, so the pusher reaches the crate after about 10 steps. It ends at
    // x = 0.5 with its front face at x = 1, which leaves the crate's centre near 1.5 or beyond.
    world.SetTransform(pusher, {-2 + 0.1f * i, 0, 0}, kIdentity);  // 5 m/s
    world.Step(kStep);
  }
  // No call sets this velocity: it follows from moving 0.1 m in a step of 0.02 s.
  EXPECT_NEAR(world.GetLinearVelocity(pusher).x, 5.0f, 0.01f);
  EXPECT_GT(world.GetTransform(crate).position.x, 1.0f);
}

TEST_F(PhysicsBodiesTest, AMeshBodyCannotBecomeDynamic) {
  const BodyId ground =
      world.CreateBody({.shape = Shape::Mesh(kTriangle, kTriangleIndices), .kind = BodyKind::Kinematic});
  // CreateBody refuses a dynamic mesh, and switching an existing one over must meet the same rule:
  // the kind stays and an error is logged.
  world.SetKinematic(ground, false);
  EXPECT_EQ(world.GetKind(ground), BodyKind::Kinematic);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be dynamic"));
}

TEST_F(PhysicsBodiesTest, ABodyWithoutGravityFloats) {
  const BodyId floating = world.CreateBody(
      {.shape = Shape::Sphere(0.5f), .position = {0, 5, 0}, .kind = BodyKind::Dynamic, .useGravity = false});
  const BodyId falling = Dynamic({5, 5, 0});
  // Half a second of fall is about 1.25 m, enough to take the box from 5 to below 4.
  Steps(25);
  EXPECT_EQ(world.GetTransform(floating).position.y, 5.0f);
  EXPECT_LT(world.GetTransform(falling).position.y, 4.0f);

  world.SetUseGravity(floating, true);
  world.SetUseGravity(falling, false);
  // Turning gravity off does not stop a body: it must keep the speed it had, so that speed is
  // saved before the next steps.
  const float fallingSpeed = world.GetLinearVelocity(falling).y;
  Steps(25);
  EXPECT_LT(world.GetTransform(floating).position.y, 4.0f);
  EXPECT_NEAR(world.GetLinearVelocity(falling).y, fallingSpeed, 1e-4f);
}

TEST_F(PhysicsBodiesTest, SetTransformTeleportsAndWakesAResting) {
  // The ground's top and the box's bottom are both at y = 0, so the box starts in contact instead
  // of dropping.
  Box({0, -0.5f, 0}, {10, 0.5f, 10});
  const BodyId box = Dynamic({0, 0.5f, 0});
  Steps(150);  // asleep on the ground
  // Makes sure the box really sleeps; without this, the fall below would not prove that
  // SetTransform wakes it.
  ASSERT_TRUE(world.MovedBodies().empty());
  world.SetTransform(box, {3, 4, 0}, Euler({0, 45, 0}));
  const BodyPose pose = world.GetTransform(box);
  EXPECT_EQ(pose.position, Vec3(3, 4, 0));
  EXPECT_TRUE(testing_support::Near(pose.rotation, Euler({0, 45, 0}), 0.01f));
  world.Step(kStep);
  // One step of fall is only about 4 mm, but a box still asleep would stay at exactly 4.
  EXPECT_LT(world.GetTransform(box).position.y, 4.0f);
  // For a dynamic body the jump must not count as motion: 3 m in one step would be 150 m/s along
  // x.
  EXPECT_NEAR(world.GetTransform(box).position.x, 3.0f, 1e-4f);
}

TEST_F(PhysicsBodiesTest, LayerNamesLookUpBothWays) {
  world.SetLayerName(14, "FriendlyAI");
  world.SetLayerName(15, "EnemyAI");
  EXPECT_EQ(world.LayerFromName("EnemyAI"), 15);
  EXPECT_EQ(world.LayerFromName("FriendlyAI"), 14);
  EXPECT_EQ(world.LayerName(14), "FriendlyAI");
  // An unknown name gives -1, which callers must test for before they shift by it to build a mask.
  EXPECT_EQ(world.LayerFromName("Nobody"), -1);
  EXPECT_EQ(world.LayerFromName(""), -1);  // unnamed layers are not found by an empty name
  world.SetLayerName(15, "");
  EXPECT_EQ(world.LayerFromName("EnemyAI"), -1);
  world.SetLayerName(40, "Bad");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "outside 0..31"));
}

TEST_F(PhysicsBodiesTest, UserDataAndLayerComeBackFromTheBody) {
  const BodyId id = world.CreateBody({.layer = 9, .userData = 0xfeedbeef12345678u});
  // The value needs all 64 bits, so a cut to 32 bits would show.
  EXPECT_EQ(world.GetUserData(id), 0xfeedbeef12345678u);
  EXPECT_EQ(world.GetLayer(id), 9);
  // The definition names no kind, so this pins the default.
  EXPECT_EQ(world.GetKind(id), BodyKind::Static);
  // Asked while a body exists, so a default id that matched the first slot would be caught.
  EXPECT_FALSE(world.IsValid(BodyId{}));
}

}  // namespace
}  // namespace engine::physics_test
