/*
 * Asks a PhysicsWorld what lies along a ray, inside a sphere or in the path of a moving box, and
 * compares the answers with positions worked out by hand. Ray and box casts return an optional
 * hit, while sphere overlaps fill the caller's array and return how many ids they wrote. A layer
 * mask and a trigger option narrow the search. Apart from one test that lets a body fall, no step
 * runs, so a query must see bodies that were just created, moved, disabled or destroyed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::physics_test {
namespace {

// One centimetre for distances and points; the components of normals use it too.
constexpr float kTolerance = 0.01f;

// Along +z from the origin: a box on layer 1 at z = 5, a trigger on layer 2 at z = 10, a box on
// layer 3 at z = 15; every face the ray meets is 0.5 m before the centre.
class PhysicsRayTest : public PhysicsTest {
protected:
  PhysicsRayTest() {
    // Body number n stands at z = 5n on layer n with user data 11n. The parameterized test
    // computes its expectations from that pattern, so keep it when changing these bodies.
    nearBox = Box({0, 0, 5}, Vec3(0.5f), BodyKind::Static, 1, false, 11);
    trigger = Box({0, 0, 10}, Vec3(0.5f), BodyKind::Static, 2, true, 22);
    farBox = Box({0, 0, 15}, Vec3(0.5f), BodyKind::Static, 3, false, 33);
  }

  BodyId nearBox, trigger, farBox;
};

struct RayCase {
  const char* name;
  uint32_t mask;
  QueryTriggers triggers;
  float maxDistance;
  Vec3 direction;
  int expected;  // 0 none, 1 near box, 2 trigger, 3 far box
};

class PhysicsRayMaskTest : public PhysicsRayTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRayMaskTest, HitsTheClosestBodyTheMaskAndTriggerOptionAllow) {
  const RayCase& c = GetParam();
  const std::optional<RayHit> hit = world.Raycast({0, 0, 0}, c.direction, c.maxDistance, c.mask, c.triggers);
  // Must return here, because an expected value of 0 would index before the start of the array
  // below.
  if (c.expected == 0) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  const std::array<BodyId, 3> bodies{nearBox, trigger, farBox};
  // For the trigger, number 2, this gives 5 * 2 - 0.5 = 9.5, the front face of the box at z = 10.
  const float faceZ = 5.0f * c.expected - 0.5f;
  EXPECT_EQ(hit->body, bodies[c.expected - 1]);
  EXPECT_EQ(hit->userData, 11u * c.expected);
  EXPECT_NEAR(hit->distance, faceZ, kTolerance);
  EXPECT_NEAR(hit->point.z, faceZ, kTolerance);
  // The normal points back towards the ray's origin.
  EXPECT_NEAR(hit->normal.z, -1.0f, kTolerance);
}

// Valid for layers 0 to 31. The unsigned 1 lets layer 31 use the top bit.
constexpr uint32_t Bit(int layer) { return 1u << layer; }
constexpr Vec3 kAhead{0, 0, 1};

// The near face is at 4.5, so a reach of 4.4 misses and 4.6 hits. LongDirection has length 7 yet
// expects the same distance, so a direction's length must not scale the result. Without layer 1
// the trigger comes next, or the far box if triggers are ignored. A zero direction must give no
// hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRayMaskTest,
    ::testing::Values(RayCase{"AllLayers", kAllLayers, QueryTriggers::Collide, 100, kAhead, 1},
                      RayCase{"LongDirection", kAllLayers, QueryTriggers::Collide, 100, {0, 0, 7}, 1},
                      RayCase{"InfiniteDistance", kAllLayers, QueryTriggers::Collide, INFINITY, kAhead, 1},
                      RayCase{"MaskSkipsNear", ~Bit(1), QueryTriggers::Collide, 100, kAhead, 2},
                      RayCase{"TriggersIgnored", ~Bit(1), QueryTriggers::Ignore, 100, kAhead, 3},
                      RayCase{"OnlyFarLayer", Bit(3), QueryTriggers::Collide, 100, kAhead, 3},
                      RayCase{"LayerWithNothing", Bit(4), QueryTriggers::Collide, 100, kAhead, 0},
                      RayCase{"NoLayers", 0, QueryTriggers::Collide, 100, kAhead, 0},
                      RayCase{"TooShort", kAllLayers, QueryTriggers::Collide, 4.4f, kAhead, 0},
                      RayCase{"JustLongEnough", kAllLayers, QueryTriggers::Collide, 4.6f, kAhead, 1},
                      RayCase{"ZeroDirection", kAllLayers, QueryTriggers::Collide, 100, {0, 0, 0}, 0},
                      RayCase{"Backwards", kAllLayers, QueryTriggers::Collide, 100, {0, 0, -1}, 0}),
    [](const ::testing::TestParamInfo<RayCase>& param) { return param.param.name; });

TEST_F(PhysicsRayTest, TheLayerMatrixDoesNotHideBodiesFromQueries) {
  // A query has no layer of its own; only its mask chooses.
  for (int layer = 0; layer < kPhysicsLayerCount; ++layer) world.SetLayerCollision(1, layer, false);
  // Layer 1 now collides with no layer, itself included, yet its box must still be the first hit.
  const std::optional<RayHit> hit = world.Raycast({0, 0, 0}, kAhead, 100, kAllLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, nearBox);
}

TEST_F(PhysicsRayTest, ARayStartingInsideABodyPassesThroughIt) {
  // Starts at the centre of nearBox, so the next body ahead is the trigger. Leaving out the last
  // argument also shows that triggers are included by default.
  const std::optional<RayHit> hit = world.Raycast({0, 0, 5}, kAhead, 100, kAllLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, trigger);
}

TEST_F(PhysicsRayTest, ADestroyedBodyIsInvalidAndNeverHit) {
  world.DestroyBody(nearBox);
  EXPECT_FALSE(world.IsValid(nearBox));
  EXPECT_EQ(world.BodyCount(), 2);
  const BodyId reused = Box({0, 0, 30});  // takes the freed slot
  EXPECT_EQ(reused.index, nearBox.index);
  // Same index but a different id: the generation tells the new body from the old one, so a kept
  // id cannot reach whatever took its slot.
  EXPECT_NE(reused, nearBox);
  EXPECT_FALSE(world.IsValid(nearBox));
  EXPECT_TRUE(world.IsValid(reused));

  const std::optional<RayHit> hit = world.Raycast({0, 0, 0}, kAhead, 100, kAllLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, trigger);

  // Calls with the stale id are refused with a warning and change nothing.
  world.SetTransform(nearBox, {0, 0, 2}, kIdentity);
  world.DestroyBody(nearBox);
  // One warning for each of the two calls; the IsValid checks above log none.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  // The trigger, the far box and the new one. Had the stale id reached the slot, the new box would
  // be missing here or moved below.
  EXPECT_EQ(world.BodyCount(), 3);
  EXPECT_EQ(world.GetTransform(reused).position, Vec3(0, 0, 30));
}

TEST_F(PhysicsRayTest, ADisabledBodyIsNotHitUntilEnabledAgain) {
  // Disabling keeps the body's id and place, so the same id is hit again once it is enabled.
  world.SetEnabled(nearBox, false);
  EXPECT_EQ(world.Raycast({0, 0, 0}, kAhead, 100, kAllLayers)->body, trigger);
  world.SetEnabled(nearBox, true);
  EXPECT_EQ(world.Raycast({0, 0, 0}, kAhead, 100, kAllLayers)->body, nearBox);
}

TEST_F(PhysicsRayTest, AMovedBodyIsHitWhereItNowIs) {
  world.SetTransform(farBox, {0, 0, 2}, kIdentity);  // no step in between
  const std::optional<RayHit> hit = world.Raycast({0, 0, 0}, kAhead, 100, kAllLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, farBox);
  // The moved box has its front face at 2 - 0.5 = 1.5, now ahead of nearBox at 4.5.
  EXPECT_NEAR(hit->distance, 1.5f, kTolerance);
}

// Rays against each shape type, from above and from below.
class PhysicsShapeRayTest : public PhysicsTest {};

TEST_F(PhysicsShapeRayTest, RaysMeetEachShapeAtItsSurface) {
  const std::vector<Vec3> vertices{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // Both triangles are wound so that their normals point up. The probe from below must still hit,
  // with the normal turned to -y, so a mesh is met from both sides.
  const std::vector<uint32_t> indices{0, 2, 1, 0, 3, 2};
  const BodyId ground = world.CreateBody({.shape = Shape::Mesh(vertices, indices)});
  // The probe expects the top at y = 1, so 2.0 is the full height including both round ends, not
  // the length of the straight part.
  const BodyId capsule = world.CreateBody({.shape = Shape::Capsule(0.5f, 2.0f), .position = {20, 0, 0}});
  const BodyId ball = Sphere({40, 0, 0}, 1.5f);
  // The offset lifts the box above the body's origin: it spans y from 2.5 to 3.5 while the body
  // stays at 0.
  const Shape offsetBox{.halfExtents = Vec3(0.5f), .offset = {0, 3, 0}};
  const BodyId compound = world.CreateBody({.shape = offsetBox, .position = {60, 0, 0}});

  struct Probe {
    Vec3 origin;
    Vec3 direction;
    BodyId body;
    float y;  // of the hit point
    float normalY;
  };
  // The bodies stand 20 m apart on x, so each vertical ray can meet only one. The ground is struck
  // at x = 1, z = 1, on the edge its two triangles share, where a gap between them would show.
  const std::vector<Probe> probes{
      {{1, 10, 1}, {0, -1, 0}, ground, 0.0f, 1.0f},    {{1, -10, 1}, {0, 1, 0}, ground, 0.0f, -1.0f},
      {{20, 10, 0}, {0, -1, 0}, capsule, 1.0f, 1.0f},  {{40, 10, 0}, {0, -1, 0}, ball, 1.5f, 1.0f},
      {{60, 10, 0}, {0, -1, 0}, compound, 3.5f, 1.0f}, {{60, -10, 0}, {0, 1, 0}, compound, 2.5f, -1.0f},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE(::testing::Message() << "from " << probe.origin.x << "," << probe.origin.y);
    const std::optional<RayHit> hit = world.Raycast(probe.origin, probe.direction, 100, kAllLayers);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, probe.body);
    EXPECT_NEAR(hit->point.y, probe.y, kTolerance);
    EXPECT_NEAR(hit->normal.y, probe.normalY, kTolerance);
  }
}

// A sphere of radius 2 at the origin against bodies inside, touching, just outside, masked
// out and triggers.
class PhysicsOverlapTest : public PhysicsTest {
protected:
  static constexpr float kRadius = 2.0f;
};

TEST_F(PhysicsOverlapTest, FindsExactlyTheBodiesInsideOrTouching) {
  const BodyId inside = Box({0, 0, 0});
  const BodyId overlapping = Box({0, 0, 2.4f});            // face at 1.9
  const BodyId touchingBall = Sphere({3.0f, 0, 0}, 1.0f);  // surfaces meet at x = 2
  Box({0, 0, -2.52f});                                     // face at 2.02: just outside
  Box({2.0f, 2.0f, 0});  // nearest corner (1.5, 1.5) is 2.12 away: outside, though the bounds overlap
  const BodyId masked = Box({0, 1.5f, 0}, Vec3(0.5f), BodyKind::Static, 7);
  const BodyId trigger = Box({-1.5f, 0, 0}, Vec3(0.5f), BodyKind::Static, 0, true);

  // Room for more than the seven bodies placed here, so nothing is dropped.
  std::array<BodyId, 16> out{};
  // Sorted by slot index, so the test does not depend on the order in which the query finds
  // bodies. The expected lists follow the order of creation, as slots in a new world are handed
  // out in rising order.
  auto found = [&](uint32_t mask, QueryTriggers triggers) {
    const std::size_t count = world.OverlapSphere({0, 0, 0}, kRadius, mask, out, triggers);
    std::vector<BodyId> ids(out.begin(), out.begin() + count);
    std::sort(ids.begin(), ids.end(), [](BodyId x, BodyId y) { return x.index < y.index; });
    return ids;
  };
  EXPECT_EQ(found(kAllLayers, QueryTriggers::Collide),
            (std::vector<BodyId>{inside, overlapping, touchingBall, masked, trigger}));
  EXPECT_EQ(found(~(1u << 7), QueryTriggers::Collide),
            (std::vector<BodyId>{inside, overlapping, touchingBall, trigger}));
  EXPECT_EQ(found(~(1u << 7), QueryTriggers::Ignore), (std::vector<BodyId>{inside, overlapping, touchingBall}));

  world.DestroyBody(inside);
  world.SetEnabled(overlapping, false);
  // The destroyed and the disabled box are gone, and the one on layer 7 is back because the mask
  // allows all layers again.
  EXPECT_EQ(found(kAllLayers, QueryTriggers::Ignore), (std::vector<BodyId>{touchingBall, masked}));
}

TEST_F(PhysicsOverlapTest, ReportsACompoundBodyOnce) {
  // All three parts reach into the sphere, so a search that reported shapes would give the same
  // body three times. The output has room for four, so repeats would show in the count.
  const std::array<Shape, 3> parts{Shape{.offset = {0, 0, 0}}, Shape{.offset = {0.5f, 0, 0}},
                                   Shape{.offset = {0, 0.5f, 0}}};
  const BodyId compound = world.CreateBody({.shapes = parts});
  std::array<BodyId, 4> out{};
  ASSERT_EQ(world.OverlapSphere({0, 0, 0}, kRadius, kAllLayers, out), 1u);
  EXPECT_EQ(out[0], compound);
}

// Overlaps look bodies up by layer and bounds kept apart from the simulation's: each way a body
// moves, changes layer or comes back must reach them.
TEST_F(PhysicsOverlapTest, FindsBodiesWhereTheyAreNowAndOnTheLayerTheyHaveNow) {
  const BodyId teleported = Box({30, 0, 0});
  const BodyId faller = Box({0, 4.0f, 0}, Vec3(0.5f), BodyKind::Dynamic);
  const BodyId relayered = Box({0, 0, 1.0f}, Vec3(0.5f), BodyKind::Static, 3);
  const BodyId reenabled = Box({0, 0, -1.0f});
  const std::array<Shape, 2> parts{Shape{.offset = {10, 0, 0}}, Shape{.offset = {11, 0, 0}}};
  const BodyId compound = world.CreateBody({.shapes = parts});
  world.SetEnabled(reenabled, false);
  std::array<BodyId, 8> out{};
  auto found = [&](uint32_t mask) {
    const std::size_t count = world.OverlapSphere({0, 0, 0}, kRadius, mask, out);
    std::vector<BodyId> ids(out.begin(), out.begin() + count);
    std::sort(ids.begin(), ids.end(), [](BodyId x, BodyId y) { return x.index < y.index; });
    return ids;
  };
  // The other bodies are too far away, too high or disabled at this point.
  EXPECT_EQ(found(kAllLayers), (std::vector<BodyId>{relayered}));

  world.SetTransform(teleported, {0, 0.5f, 0}, kIdentity);
  // Its bottom face sinks from 3.5 to about 1.7, inside the radius of 2 but still clear of the
  // teleported box, whose top is at 1.
  Steps(30);  // the faller drops about 1.8 m, into the sphere
  world.SetLayer(relayered, 4);
  world.SetEnabled(reenabled, true);
  // Moves only the second part, from x = 11 to x = 1. The first stays at 10, so one part within
  // reach is enough to find the body.
  ASSERT_TRUE(world.SetShapePoses(compound, std::array{ShapePose{.index = 1, .offset = {1, 0, 0}}}));
  // A body of one shape at its origin has no shapes to move within it.
  EXPECT_FALSE(world.SetShapePoses(teleported, std::array{ShapePose{.index = 0, .offset = {1, 0, 0}}}));
  EXPECT_EQ(found(kAllLayers), (std::vector<BodyId>{teleported, faller, relayered, reenabled, compound}));
  // The layer lookup must follow the change: the box is found on layer 4 and, next, no longer on
  // layer 3.
  EXPECT_EQ(found(1u << 4), (std::vector<BodyId>{relayered}));
  EXPECT_EQ(found(1u << 3), (std::vector<BodyId>{}));
}

TEST_F(PhysicsOverlapTest, DropsWhatDoesNotFitWithAWarning) {
  for (int i = 0; i < 5; ++i) Box({0, 0, 0.1f * i});
  std::array<BodyId, 3> out{};
  // The count is what was written, not what was found: 3 of the 5 boxes. A full output alone does
  // not tell a caller that some are missing; the warning does.
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, kRadius, kAllLayers, out), 3u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "more bodies than the output holds"));
}

class PhysicsBoxCastTest : public PhysicsTest {};

TEST_F(PhysicsBoxCastTest, HitsWhatTheBoxSweepsThatARayMisses) {
  // 1.5 m beside the line of travel: outside a ray's path, inside a box 2 m wide.
  const BodyId beside = Box({1.5f, 0, 10});
  const BodyId farther = Box({0, 0, 20});
  Box({3.0f, 0, 5});  // beside the sweep by 0.5 m

  EXPECT_EQ(world.Raycast({0, 0, 0}, kAhead, 100, kAllLayers)->body, farther);
  // The half extents make the sweep cover x from -2 to 2. The box beside the line spans 1 to 2 and
  // is met well before the one at z = 20.
  const std::optional<RayHit> hit = world.BoxCast({0, 0, 0}, {2, 2, 0.5f}, kIdentity, kAhead, 100, kAllLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, beside);
  // The box's front face (z + 0.5) meets the near face of the struck box (z = 9.5).
  EXPECT_NEAR(hit->distance, 9.0f, kTolerance);
  EXPECT_NEAR(hit->point.z, 9.5f, kTolerance);
  EXPECT_NEAR(hit->normal.z, -1.0f, kTolerance);

  // The box has to travel 9 m to touch, so 8.9 m is just too short.
  EXPECT_FALSE(world.BoxCast({0, 0, 0}, {2, 2, 0.5f}, kIdentity, kAhead, 8.9f, kAllLayers).has_value());
  // All three boxes are on layer 0, so a mask without it leaves nothing to hit.
  EXPECT_EQ(world.BoxCast({0, 0, 0}, {2, 2, 0.5f}, kIdentity, kAhead, 100, ~(1u << 0)), std::nullopt);
}

TEST_F(PhysicsBoxCastTest, TheBoxTurnsWithItsRotation) {
  Box({1.5f, 0, 10});
  // A box long on z and thin on x, turned 90 degrees about y, is long on x.
  const Vec3 halfExtents{0.1f, 0.1f, 2.0f};
  // Unturned, the box reaches only x = 0.1 and passes the target, whose near side is at x = 1.
  // Turned, its half length of 2 lies along x and reaches it.
  EXPECT_FALSE(world.BoxCast({0, 0, 0}, halfExtents, kIdentity, kAhead, 100, kAllLayers).has_value());
  EXPECT_TRUE(world.BoxCast({0, 0, 0}, halfExtents, Euler({0, 90, 0}), kAhead, 100, kAllLayers).has_value());
}

TEST_F(PhysicsBoxCastTest, ABoxStartingInsideABodyPassesThroughIt) {
  // Spans -2 to 2 on each axis, so the cast box starts wholly inside it.
  Box({0, 0, 0}, Vec3(2.0f));
  const BodyId ahead = Box({0, 0, 10});
  const std::optional<RayHit> hit = world.BoxCast({0, 0, 0}, Vec3(0.5f), kIdentity, kAhead, 100, kAllLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, ahead);
  // Counted from the start of the cast, not from where the box leaves the big one: the front face
  // goes from 0.5 to 9.5.
  EXPECT_NEAR(hit->distance, 9.0f, kTolerance);
}

}  // namespace
}  // namespace engine::physics_test
