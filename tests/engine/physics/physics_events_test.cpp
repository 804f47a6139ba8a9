#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::physics_test {
namespace {

// Which events the last step gave, as (a, b) pairs.
struct StepEvents {
  std::vector<std::pair<BodyId, BodyId>> contactEnters, contactExits, triggerEnters, triggerExits;
};

std::vector<std::pair<BodyId, BodyId>> Pairs(std::span<const ContactEvent> events) {
  std::vector<std::pair<BodyId, BodyId>> pairs;
  for (const ContactEvent& event : events) pairs.emplace_back(event.a, event.b);
  return pairs;
}

using PairList = std::vector<std::pair<BodyId, BodyId>>;

// A square of 2 m by 2 m in the x-y plane.
const Vec3 kSquare[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
const uint32_t kSquareIndices[] = {0, 1, 2, 0, 2, 3};

class PhysicsEventsTest : public PhysicsTest {
protected:
  StepEvents StepOnce() {
    world.Step(kStep);
    return {Pairs(world.ContactEnters()), Pairs(world.ContactExits()), Pairs(world.TriggerEnters()),
            Pairs(world.TriggerExits())};
  }
  // Moves a kinematic body and steps; returns the step's events.
  StepEvents MoveTo(BodyId id, Vec3 position) {
    world.SetTransform(id, position, kIdentity);
    return StepOnce();
  }
};

TEST_F(PhysicsEventsTest, ATriggerReportsEnterOnceAndAgainAfterLeaving) {
  const BodyId zone = Box({0, 0, 0}, Vec3(1.0f), BodyKind::Static, 0, true, 5);
  const BodyId mover = Sphere({0, 0, -5}, 0.5f, BodyKind::Kinematic);

  StepEvents events = MoveTo(mover, {0, 0, -3});
  EXPECT_TRUE(events.triggerEnters.empty());

  events = MoveTo(mover, {0, 0, 0.5f});
  EXPECT_EQ(events.triggerEnters, (PairList{{zone, mover}}));  // the trigger comes first
  EXPECT_TRUE(events.contactEnters.empty());
  ASSERT_EQ(world.TriggerEnters().size(), 1u);
  EXPECT_EQ(world.TriggerEnters()[0].userDataA, 5u);

  for (float z : {0.6f, 0.7f, 0.0f}) {
    events = MoveTo(mover, {0, 0, z});
    EXPECT_TRUE(events.triggerEnters.empty()) << "still inside at z " << z;
    EXPECT_TRUE(events.triggerExits.empty());
  }

  events = MoveTo(mover, {0, 0, 4});
  EXPECT_EQ(events.triggerExits, (PairList{{zone, mover}}));
  EXPECT_TRUE(events.triggerEnters.empty());
  EXPECT_TRUE(StepOnce().triggerExits.empty());

  events = MoveTo(mover, {0, 0, -0.5f});
  EXPECT_EQ(events.triggerEnters, (PairList{{zone, mover}}));
}

TEST_F(PhysicsEventsTest, ATriggerMeetsAShapeAtItsSurfaceWithinAFewMillimetres) {
  struct Case {
    const char* what;
    BodyId zone;
    Vec3 face;    // the middle of its face towards the mover, which comes along z
    Shape mover;  // reaching 0.5 m ahead of its centre
  };
  const Case cases[] = {
      {"box, sphere", Box({0, 0, 0}, Vec3(1.0f), BodyKind::Static, 0, true), {0, 0, -1}, Shape::Sphere(0.5f)},
      {"sphere, sphere", Sphere({0, 0, 20}, 1.0f, BodyKind::Static, 0, true), {0, 0, 19}, Shape::Sphere(0.5f)},
      {"capsule, box",
       world.CreateBody({.shape = Shape::Capsule(1.0f, 4.0f), .position = {0, 0, 60}, .isTrigger = true}),
       {0, 0, 59},
       Shape::Box(Vec3(0.5f))},
      {"box, box", Box({0, 0, 80}, Vec3(1.0f), BodyKind::Static, 0, true), {0, 0, 79}, Shape::Box(Vec3(0.5f))},
      {"mesh, sphere",
       world.CreateBody({.shape = Shape::Mesh(kSquare, kSquareIndices), .position = {0, 0, 39}, .isTrigger = true}),
       {0, 0, 39},
       Shape::Sphere(0.5f)},
  };
  for (const Case& c : cases) {
    const Vec3 face = c.face;
    const BodyId mover =
        world.CreateBody({.shape = c.mover, .position = face - Vec3(0, 0, 2), .kind = BodyKind::Kinematic});
    EXPECT_TRUE(MoveTo(mover, face - Vec3(0, 0, 0.505f)).triggerEnters.empty()) << c.what;
    StepEvents events = MoveTo(mover, face - Vec3(0, 0, 0.495f));
    EXPECT_EQ(events.triggerEnters, (PairList{{c.zone, mover}})) << c.what;
    ASSERT_EQ(world.TriggerEnters().size(), 1u) << c.what;
    EXPECT_NEAR(Length(world.TriggerEnters()[0].point - face), 0.0f, 0.01f) << c.what;
    EXPECT_NEAR(world.TriggerEnters()[0].normal.z, 1.0f, 0.01f) << c.what;  // from the mover towards the zone
    // Deep inside (cores overlapping) it stays in; back out it leaves.
    EXPECT_TRUE(MoveTo(mover, face + Vec3(0, 0, 0.3f)).triggerExits.empty()) << c.what;
    EXPECT_EQ(MoveTo(mover, face - Vec3(0, 0, 0.6f)).triggerExits, (PairList{{c.zone, mover}})) << c.what;
    world.DestroyBody(mover);
  }
}

TEST_F(PhysicsEventsTest, ATriggerNeverPairsWithABodyOfItsOwnTree) {
  const Shape parts[] = {Shape::Box(Vec3(0.3f)), Shape::Box(Vec3(0.3f))};
  Shape head = parts[1];
  head.offset = {0, 1, 0};
  const Shape soldierShapes[] = {parts[0], head};
  const BodyId soldier = world.CreateBody({.shapes = soldierShapes, .kind = BodyKind::Kinematic, .tree = 7});
  const BodyId nearMiss =
      world.CreateBody({.shape = Shape::Sphere(3.0f), .kind = BodyKind::Kinematic, .isTrigger = true, .tree = 7});
  const BodyId stranger = Box({2, 0, 0}, Vec3(0.3f), BodyKind::Kinematic);
  EXPECT_EQ(world.GetTree(nearMiss), 7u);

  EXPECT_EQ(StepOnce().triggerEnters, (PairList{{nearMiss, stranger}}));
  EXPECT_TRUE(StepOnce().triggerEnters.empty());

  // Out of the soldier's tree it meets the soldier; back in, they part.
  world.SetTree(nearMiss, 8);
  EXPECT_EQ(StepOnce().triggerEnters, (PairList{{nearMiss, soldier}}));
  world.SetTree(nearMiss, 7);
  EXPECT_EQ(StepOnce().triggerExits, (PairList{{nearMiss, soldier}}));
  // Solid bodies of one tree still touch: only triggers are kept from their own.
  const BodyId crate = world.CreateBody(
      {.shape = Shape::Box(Vec3(0.3f)), .position = {0, 0.5f, 0}, .kind = BodyKind::Kinematic, .tree = 7});
  EXPECT_EQ(StepOnce().contactEnters.size(), 1u);
  world.DestroyBody(crate);
  EXPECT_EQ(MoveTo(stranger, {9, 0, 0}).triggerExits, (PairList{{nearMiss, stranger}}));
}

TEST_F(PhysicsEventsTest, AKinematicMoverReportsContactWithAStaticBox) {
  const BodyId wall = Box({0, 0, 5}, {2, 2, 0.5f});
  const BodyId missile = Box({0, 0, 0}, {0.1f, 0.1f, 0.5f}, BodyKind::Kinematic);

  EXPECT_TRUE(MoveTo(missile, {0, 0, 2}).contactEnters.empty());
  const StepEvents events = MoveTo(missile, {0, 0, 4.2f});  // its tip is 0.2 m into the wall
  ASSERT_EQ(events.contactEnters.size(), 1u);
  const ContactEvent& contact = world.ContactEnters()[0];
  EXPECT_TRUE((contact.a == wall && contact.b == missile) || (contact.a == missile && contact.b == wall));
  EXPECT_NEAR(contact.point.z, 4.6f, 0.15f);
  EXPECT_NEAR(std::abs(contact.normal.z), 1.0f, 0.01f);
  // The normal points from b towards a: from the wall out towards the missile, or the other way.
  EXPECT_LT(contact.normal.z * (contact.a == missile ? 1.0f : -1.0f), 0.0f);
  // Kinematic bodies are not pushed: the missile stays where it was put.
  EXPECT_EQ(world.GetTransform(missile).position, Vec3(0, 0, 4.2f));

  EXPECT_TRUE(StepOnce().contactEnters.empty());
  EXPECT_EQ(MoveTo(missile, {0, 0, 0}).contactExits.size(), 1u);
}

TEST_F(PhysicsEventsTest, TheLayerMatrixSwitchesContactsAndTriggers) {
  const BodyId zone = Box({0, 0, 0}, Vec3(1.0f), BodyKind::Static, 3, true);
  const BodyId mover = Sphere({0, 0, 0}, 0.5f, BodyKind::Kinematic, 4);
  world.SetLayerCollision(3, 4, false);
  EXPECT_FALSE(world.LayersCollide(4, 3));
  EXPECT_TRUE(world.LayersCollide(4, 4));
  EXPECT_TRUE(StepOnce().triggerEnters.empty());

  // Switched back on while the two overlap: the pair is found at the next step.
  world.SetLayerCollision(4, 3, true);
  EXPECT_EQ(StepOnce().triggerEnters, (PairList{{zone, mover}}));

  // Switched off while touching: they part, with an exit.
  world.SetLayerCollision(3, 4, false);
  EXPECT_EQ(StepOnce().triggerExits, (PairList{{zone, mover}}));

  // Moving the mover to a layer that meets layer 3 brings the pair back.
  world.SetLayer(mover, 5);
  EXPECT_EQ(world.GetLayer(mover), 5);
  EXPECT_EQ(StepOnce().triggerEnters, (PairList{{zone, mover}}));
}

TEST_F(PhysicsEventsTest, ADynamicBodyFallsUnderGravityAndRestsOnTheGround) {
  Box({0, -0.5f, 0}, {10, 0.5f, 10});  // the ground, top at y = 0
  const BodyId ball =
      world.CreateBody({.shape = Shape::Sphere(0.5f), .position = {0, 5, 0}, .kind = BodyKind::Dynamic, .mass = 2.0f});

  int enters = 0;
  int exits = 0;
  bool movedWhileFalling = false;
  float lowest = 5.0f;
  for (int i = 0; i < 250; ++i) {  // 5 s
    const StepEvents events = StepOnce();
    enters += static_cast<int>(events.contactEnters.size());
    exits += static_cast<int>(events.contactExits.size());
    if (i == 10) {
      const std::span<const BodyId> moved = world.MovedBodies();
      movedWhileFalling = std::find(moved.begin(), moved.end(), ball) != moved.end();
      // Free fall: v = g t after 11 steps.
      EXPECT_NEAR(world.GetLinearVelocity(ball).y, -9.81f * 11 * kStep, 0.05f);
    }
    lowest = std::min(lowest, world.GetTransform(ball).position.y);
  }
  EXPECT_TRUE(movedWhileFalling);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 0);
  EXPECT_NEAR(world.GetTransform(ball).position.y, 0.5f, 0.02f);
  EXPECT_GT(lowest, 0.3f);  // dipped in on impact at most, never through
  EXPECT_NEAR(Length(world.GetLinearVelocity(ball)), 0.0f, 0.01f);
  // Asleep by now: nothing moved in the last step.
  EXPECT_TRUE(world.MovedBodies().empty());
}

TEST_F(PhysicsEventsTest, APairEndedByDestroyingOrDisablingABodyReportsNoExit) {
  const BodyId zone = Box({0, 0, 0}, Vec3(2.0f), BodyKind::Static, 0, true);
  const BodyId first = Sphere({0, 0, 0}, 0.5f, BodyKind::Kinematic);
  const BodyId second = Sphere({1, 0, 0}, 0.5f, BodyKind::Kinematic);
  EXPECT_EQ(StepOnce().triggerEnters.size(), 2u);

  world.DestroyBody(first);
  world.SetEnabled(second, false);
  StepEvents events = StepOnce();
  EXPECT_TRUE(events.triggerExits.empty());
  EXPECT_TRUE(events.triggerEnters.empty());

  // Enabled again inside the zone: a new enter, as for a body that just arrived.
  world.SetEnabled(second, true);
  events = StepOnce();
  EXPECT_EQ(events.triggerEnters, (PairList{{zone, second}}));
  // A new body in the destroyed one's slot is a new pair too.
  const BodyId third = Sphere({0, 0, 0}, 0.5f, BodyKind::Kinematic);
  ASSERT_EQ(third.index, first.index);
  EXPECT_EQ(StepOnce().triggerEnters, (PairList{{zone, third}}));
}

TEST_F(PhysicsEventsTest, TwoDynamicBodiesThatCollideReportOneContact) {
  world.SetGravity({0, 0, 0});
  const BodyId left =
      world.CreateBody({.shape = Shape::Sphere(0.5f), .position = {-2, 0, 0}, .kind = BodyKind::Dynamic});
  const BodyId right =
      world.CreateBody({.shape = Shape::Sphere(0.5f), .position = {2, 0, 0}, .kind = BodyKind::Dynamic});
  world.SetLinearVelocity(left, {5, 0, 0});
  world.SetLinearVelocity(right, {-5, 0, 0});
  int enters = 0;
  for (int i = 0; i < 50; ++i) enters += static_cast<int>(StepOnce().contactEnters.size());
  EXPECT_EQ(enters, 1);
  // They bounced apart rather than through each other.
  EXPECT_LT(world.GetTransform(left).position.x, world.GetTransform(right).position.x);
}

}  // namespace
}  // namespace engine::physics_test
