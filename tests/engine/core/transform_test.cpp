// Transforms: poses through parents, re-parenting, turning, and the Euler convention.
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/math_checks.h"
#include "tests/support/world_fixture.h"

namespace core_test {
namespace {

using engine::Euler;
using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
using testing_support::Near;

// All three angles are nonzero and different, so multiplying rotations in the wrong order gives a
// visibly different result.
const Quat kTurn = Euler({10.0f, 20.0f, 30.0f});

class TransformTest : public testing_support::WorldFixture {
protected:
  // base at (10, 0, 0), turned 90 degrees right, scale 2
  //   arm at local (0, 0, 1), turned 90 degrees right
  //     hand at local (0, 0, 1)
  TransformTest()
      : base(world.CreateObject("base").transform()),
        arm(base.Owner().CreateChild("arm").transform()),
        hand(arm.Owner().CreateChild("hand").transform()) {
    // The local poses are written after the children exist, so the world poses read by the tests
    // must follow later changes above them.
    base.SetLocalPosition({10.0f, 0.0f, 0.0f});
    base.SetLocalRotation(Euler({0.0f, 90.0f, 0.0f}));
    base.SetLocalScale(Vec3(2.0f));
    arm.SetLocalPosition({0.0f, 0.0f, 1.0f});
    arm.SetLocalRotation(Euler({0.0f, 90.0f, 0.0f}));
    hand.SetLocalPosition({0.0f, 0.0f, 1.0f});
  }

  // The declaration order matters: members are initialised in this order, and arm is created
  // through base, hand through arm.
  Transform& base;
  Transform& arm;
  Transform& hand;
};

TEST_F(TransformTest, WorldPoseComposesThroughTheParents) {
  // Turned right, the base's forward is +x and its right is -z; its scale doubles lengths.
  EXPECT_TRUE(Near(base.Forward(), {1.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(Near(base.Right(), {0.0f, 0.0f, -1.0f}));
  // The arm's local (0, 0, 1) is doubled to (0, 0, 2) by the base's scale, turned to (2, 0, 0),
  // then added to (10, 0, 0).
  EXPECT_TRUE(Near(arm.Position(), {12.0f, 0.0f, 0.0f}));
  // Two right turns make 180 degrees, so the hand's local (0, 0, 1), doubled, points to (0, 0, -2)
  // from the arm's position.
  EXPECT_TRUE(Near(hand.Position(), {12.0f, 0.0f, -2.0f}));
  EXPECT_TRUE(Near(hand.Rotation(), Euler({0.0f, 180.0f, 0.0f})));
  EXPECT_TRUE(Near(hand.Forward(), {0.0f, 0.0f, -1.0f}));
  EXPECT_TRUE(Near(hand.LossyScale(), Vec3(2.0f)));
  EXPECT_TRUE(Near(hand.EulerAngles(), {0.0f, 180.0f, 0.0f}, 0.01f));

  // The fourth component is 1 so that the matrix's translation applies, as it does for a point.
  const engine::Vec4 viaMatrix = hand.LocalToWorld() * engine::Vec4(0.0f, 1.0f, 0.5f, 1.0f);
  EXPECT_TRUE(Near(Vec3(viaMatrix), hand.TransformPoint({0.0f, 1.0f, 0.5f})));
}

TEST_F(TransformTest, AnyDepthComposesRootFirstToTheSameBits) {
  // Chains shorter and longer than the walk's buffer of 32: the rotation is the product from the
  // root down and a point goes up from the leaf, exactly as parent->Rotation() * local.
  for (int depth : {1, 5, 32, 33, 70}) {
    Transform* t = &world.CreateObject("chain").transform();
    // Starts as the root's rotation; each link is then multiplied on the right. Float products
    // depend on how they are grouped, so the exact comparison below holds only if the engine also
    // multiplies from the root down.
    Quat rotation = kTurn;
    Vec3 point{0.25f, 0.5f, 1.0f};
    std::vector<Transform*> chain{t};
    t->SetLocalRotation(kTurn);
    t->SetLocalPosition({1.0f, 2.0f, 3.0f});
    for (int i = 1; i < depth; ++i) {
      t = &t->Owner().CreateChild("link").transform();
      t->SetLocalRotation(Euler({3.0f * static_cast<float>(i), 7.0f, -5.0f}));
      t->SetLocalPosition({0.1f * static_cast<float>(i), 0.3f, -0.2f});
      // Scales alternate between 0.9 and 1.1, so a skipped or repeated link changes the point,
      // while it stays in a moderate range at depth 70.
      t->SetLocalScale(Vec3(i % 2 == 0 ? 1.1f : 0.9f));
      rotation = rotation * t->LocalRotation();
      chain.push_back(t);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      // Scale first, then rotate, then move, going from leaf to root; another order would not give
      // the transform's point.
      point = (*it)->LocalRotation() * ((*it)->LocalScale() * point) + (*it)->LocalPosition();
    }
    EXPECT_EQ(t->Rotation(), rotation) << depth;
    EXPECT_EQ(t->TransformPoint({0.25f, 0.5f, 1.0f}), point) << depth;
    // From an ancestor's rotation (the root, one half way, itself) it is the same product.
    for (const Transform* ancestor : {chain.front(), chain[chain.size() / 2], chain.back()}) {
      // The ancestor's world rotation is handed in, so only the links below it are left to
      // multiply. When the ancestor is the transform itself nothing is left, and at depth 1 all
      // three ancestors are that same one.
      EXPECT_EQ(t->RotationBelow(*ancestor, ancestor->Rotation()), rotation) << depth;
    }
  }
  // Given a transform that is not above it, it walks the whole chain itself.
  EXPECT_EQ(hand.RotationBelow(world.CreateObject("elsewhere").transform(), kTurn), hand.Rotation());
}

TEST_F(TransformTest, SettingTheWorldPoseSolvesForTheLocalOne) {
  hand.SetPosition({3.0f, 4.0f, 5.0f});
  EXPECT_TRUE(Near(hand.Position(), {3.0f, 4.0f, 5.0f}));
  EXPECT_EQ(hand.Parent(), &arm);

  const Quat facing = Euler({20.0f, 70.0f, 10.0f});
  hand.SetRotation(facing);
  EXPECT_TRUE(Near(hand.Rotation(), facing));
  // The world rotation is the parent's times the local one, so the setter has to take the arm's
  // 180 degree turn out of what it stores.
  EXPECT_TRUE(Near(arm.Rotation() * hand.LocalRotation(), facing));

  const Vec3 local{0.3f, -2.0f, 7.0f};
  EXPECT_TRUE(Near(hand.InverseTransformPoint(hand.TransformPoint(local)), local));
  // Equal to the unit forward vector although the base doubles lengths: directions are turned but
  // not scaled.
  EXPECT_TRUE(Near(hand.TransformDirection({0.0f, 0.0f, 1.0f}), hand.Forward()));
  EXPECT_TRUE(Near(hand.InverseTransformDirection(hand.Forward()), {0.0f, 0.0f, 1.0f}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessToldNotTo) {
  GameObject& crate = world.CreateObject("crate");
  Transform& t = crate.transform();
  t.SetLocalPosition({5.0f, 1.0f, 2.0f});
  t.SetLocalRotation(Euler({10.0f, 30.0f, 0.0f}));
  const Vec3 position = t.Position();
  const Quat rotation = t.Rotation();

  t.SetParent(&hand);
  EXPECT_EQ(t.Parent(), &hand);
  EXPECT_EQ(hand.GetChild(0), &t);
  EXPECT_TRUE(Near(t.Position(), position));
  EXPECT_TRUE(Near(t.Rotation(), rotation));
  EXPECT_TRUE(Near(t.LossyScale(), Vec3(1.0f)));
  // The crate keeps world scale 1 under a parent whose world scale is 2, so its local scale has to
  // become 0.5.
  EXPECT_TRUE(Near(t.LocalScale(), Vec3(0.5f)));
  EXPECT_EQ(crate.scene(), base.Owner().scene());

  t.SetParent(nullptr);
  EXPECT_EQ(t.Parent(), nullptr);
  EXPECT_TRUE(Near(t.Position(), position));
  EXPECT_TRUE(Near(t.Rotation(), rotation));

  const Vec3 local = t.LocalPosition();
  // With false the local values stay as they are, so the world pose changes to whatever they mean
  // under the new parent.
  t.SetParent(&base, false);
  EXPECT_EQ(t.LocalPosition(), local);
  EXPECT_TRUE(Near(t.Position(), base.TransformPoint(local)));
}

// The sign has to survive the division: 1 / -2 gives a local x scale of -0.5, and -2 * -0.5 is 1
// again. Using the magnitude alone would leave the decal mirrored.
TEST_F(TransformTest, SetParentKeepsTheWorldScaleUnderAMirroredParent) {
  Transform& mirror = world.CreateObject("mirror").transform();
  mirror.SetLocalScale({-2.0f, 1.0f, 1.0f});
  Transform& t = world.CreateObject("decal").transform();
  t.SetLocalPosition({3.0f, 0.0f, 0.0f});
  t.SetParent(&mirror);
  EXPECT_TRUE(Near(t.LossyScale(), Vec3(1.0f)));
  EXPECT_TRUE(Near(t.LocalScale(), {-0.5f, 1.0f, 1.0f}));
  EXPECT_TRUE(Near(t.Position(), {3.0f, 0.0f, 0.0f}));
}

// Putting the base under its own grandchild would close a loop and leave the tree without a root.
// A refused call must leave both ends as they were; being one's own parent is the shortest such
// loop.
TEST_F(TransformTest, SetParentRefusesACycle) {
  base.SetParent(&hand);
  EXPECT_EQ(base.Parent(), nullptr);
  EXPECT_EQ(hand.Parent(), &arm);
  arm.SetParent(&arm);
  EXPECT_EQ(arm.Parent(), &base);
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndArePathAddressable) {
  GameObject& second = base.Owner().CreateChild("second");
  GameObject& third = base.Owner().CreateChild("third");
  EXPECT_EQ(base.ChildCount(), 3);
  // The fixture's arm is child 0, so the two added here are 1 and 2. An index outside 0 to 2 on
  // either side gives null.
  EXPECT_EQ(base.GetChild(1), &second.transform());
  EXPECT_EQ(third.transform().SiblingIndex(), 2);
  EXPECT_EQ(base.GetChild(3), nullptr);
  EXPECT_EQ(base.GetChild(-1), nullptr);
  EXPECT_EQ(base.Find("arm/hand"), &hand);
  EXPECT_EQ(base.Find("arm/elbow"), nullptr);
  EXPECT_EQ(base.Find(""), nullptr);
  EXPECT_EQ(&hand.Root(), &base);

  second.transform().SetParent(nullptr);
  second.transform().SetParent(&base);  // re-added at the end
  // Taking it out left arm and third, so adding it again puts it at index 2 and not back in its
  // old place at 1.
  EXPECT_EQ(base.GetChild(2), &second.transform());
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget) {
  Transform& t = world.CreateObject("gunner").transform();
  t.SetLocalPosition({1.0f, 0.0f, 1.0f});
  // The target lies 5 along +x from the gunner, which is a turn of 90 degrees to the right about
  // y.
  t.LookAt({6.0f, 0.0f, 1.0f});
  EXPECT_TRUE(Near(t.Forward(), {1.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(Near(t.Up(), {0.0f, 1.0f, 0.0f}));
  EXPECT_NEAR(t.EulerAngles().y, 90.0f, 0.01f);

  t.LookAt({1.0f, 5.0f, 1.0f});  // straight up: forward along the up axis is still a rotation
  EXPECT_TRUE(Near(t.Forward(), {0.0f, 1.0f, 0.0f}));
  EXPECT_FALSE(std::isnan(t.Rotation().w));

  const Quat before = t.Rotation();
  t.LookAt(t.Position());  // no direction: unchanged
  EXPECT_TRUE(Near(t.Rotation(), before));

  hand.LookAt({0.0f, 0.0f, 0.0f});  // under turned, scaled parents
  // The target is the origin, so the direction to it is the hand's own world position negated.
  EXPECT_TRUE(Near(hand.Forward(), engine::Normalized(-hand.Position())));
}

TEST_F(TransformTest, TranslateAndRotateWorkInLocalOrWorldSpace) {
  Transform& t = world.CreateObject("truck").transform();
  t.SetLocalRotation(Euler({0.0f, 90.0f, 0.0f}));
  t.Translate({0.0f, 0.0f, 2.0f});
  // Turned 90 degrees, its local forward is +x, so the first move goes along x; the second, in
  // world space, goes along z.
  EXPECT_TRUE(Near(t.Position(), {2.0f, 0.0f, 0.0f}));
  t.Translate({0.0f, 0.0f, 2.0f}, true);
  EXPECT_TRUE(Near(t.Position(), {2.0f, 0.0f, 2.0f}));

  t.Rotate({90.0f, 0.0f, 0.0f});  // about its own right axis (-z): forward +x tips down
  EXPECT_TRUE(Near(t.Forward(), {0.0f, -1.0f, 0.0f}));
  // Back to the starting rotation, so that the local and the world turn are compared from the same
  // pose.
  t.SetLocalRotation(Euler({0.0f, 90.0f, 0.0f}));
  t.Rotate({90.0f, 0.0f, 0.0f}, true);  // about the world x axis: forward +x stays
  EXPECT_TRUE(Near(t.Forward(), {1.0f, 0.0f, 0.0f}));
}

// A watcher that writes down the keys it is told, in order.
class TransformWatchTest : public TransformTest {
protected:
  TransformWatchTest() {
    // The callbacks capture nothing; the fixture comes back to them through self.
    world.SetTransformWatcher({.self = this,
                               .moved = [](void* self, uint32_t key) { Told(self, "moved", key); },
                               .gone = [](void* self, uint32_t key) { Told(self, "gone", key); }});
  }
  // The world belongs to a base class and so outlives the told list. Unhooking here keeps the
  // world's own teardown from writing to a list that is already destroyed.
  ~TransformWatchTest() override { world.SetTransformWatcher({}); }
  static void Told(void* self, const char* what, uint32_t key) {
    static_cast<TransformWatchTest*>(self)->told.push_back(std::string(what) + " " + std::to_string(key));
  }
  // Hands over the lines and leaves the list empty, so each check covers just what happened since
  // the one before.
  std::vector<std::string> Take() { return std::exchange(told, {}); }
  std::vector<std::string> told;
};

// The flag given to Watch decides whether writes above count. Moving the base therefore reaches
// the hand's key 1 but not the arm's key 2, while turning the arm tells its own key first and then
// the one below.
TEST_F(TransformWatchTest, OwnWritesAlwaysTellAndWritesAboveOnlyWithParents) {
  hand.Watch(1, true);
  arm.Watch(2, false);
  base.SetLocalPosition({1, 2, 3});
  EXPECT_EQ(Take(), (std::vector<std::string>{"moved 1"}));
  arm.SetLocalRotation(engine::kIdentity);
  EXPECT_EQ(Take(), (std::vector<std::string>{"moved 2", "moved 1"}));
  hand.SetLocalScale(Vec3(3.0f));
  EXPECT_EQ(Take(), (std::vector<std::string>{"moved 1"}));
  // Key 0 ends the watch: after this even the hand's own writes are silent.
  hand.Watch(0, false);
  base.SetPosition({0, 0, 0});
  hand.SetPosition({0, 0, 0});
  EXPECT_TRUE(Take().empty());
}

TEST_F(TransformWatchTest, AReparentedWatchHearsItsNewParentsAndNotItsOldOnes) {
  Transform& other = world.CreateObject("other").transform();
  hand.Watch(7, true);
  hand.SetParent(&other);
  EXPECT_FALSE(Take().empty());  // the re-parent itself is told
  base.SetLocalPosition({5, 0, 0});
  arm.SetLocalPosition({0, 5, 0});
  EXPECT_TRUE(Take().empty());
  other.SetLocalPosition({0, 0, 5});
  EXPECT_EQ(Take(), (std::vector<std::string>{"moved 7"}));
  // Re-parenting what is above it carries the watch along too.
  other.SetParent(&arm);
  // Drops what the re-parent itself told, so the next check sees only the arm's write, which
  // reaches the hand through "other".
  Take();
  arm.SetLocalPosition({0, 6, 0});
  EXPECT_EQ(Take(), (std::vector<std::string>{"moved 7"}));
}

TEST_F(TransformWatchTest, ADestroyedWatchIsToldGoneAndLeavesNoCountAbove) {
  arm.Watch(3, true);
  hand.Watch(4, true);
  world.Destroy(arm.Owner());
  Step();
  // Destroying the arm takes the hand with it, and the child is told before its parent. The news
  // is read after the step, since objects go at the end of a frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"gone 4", "gone 3"}));
  // The base is still there but has no watch left below it, so writing to it must tell nothing.
  base.SetLocalPosition({1, 1, 1});
  EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace core_test
