// Colliders, rigid bodies and the physics system as scene objects see them: trigger and contact
// callbacks, queries by collider, layers, and colliders that die or switch off.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/scene_fixture.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vec3;

// Writes each physics callback it gets as "<kind> <other object>".
class Probe : public engine::Behaviour {
public:
  std::vector<std::string> calls;
  Collision lastCollision;

  void OnTriggerEnter(Collider& other) override { calls.push_back("enter " + other.gameObject().name); }
  void OnTriggerExit(Collider& other) override { calls.push_back("exit " + other.gameObject().name); }
  void OnCollisionEnter(const Collision& collision) override {
    calls.push_back("collision " + collision.gameObject->name);
    lastCollision = collision;
  }
};

// The engine names only layer 0; layers 14 and 15 get names here, as a game would give them.
class PhysicsComponentsTest : public testing_support::SceneFixture {
protected:
  PhysicsComponentsTest() {
    Physics::SetLayerName(14, "Allies");
    Physics::SetLayerName(15, "Foes");
  }
  GameObject& Box(const char* name, Vec3 position, Vec3 size, bool trigger = false) {
    GameObject& o = world.CreateObject(name);
    o.transform().SetPosition(position);
    auto& box = o.AddComponent<BoxCollider>();
    box.size(size);
    box.isTrigger(trigger);
    return o;
  }
  // A kinematic soldier at z 5 m whose chest and head boxes hang below its hips.
  struct Soldier {
    GameObject& root;
    GameObject& hips;
    BoxCollider& chest;
    BoxCollider& head;
  };
  Soldier MakeSoldier() {
    GameObject& soldier = world.CreateObject("Soldier");
    soldier.transform().SetPosition({0, 0, 5});
    soldier.AddComponent<Rigidbody>().isKinematic = true;
    GameObject& hips = soldier.CreateChild("Hips");
    hips.transform().SetLocalPosition({0, 1.0f, 0});
    GameObject& chest = hips.CreateChild("Chest");
    chest.transform().SetLocalPosition({0, 0.3f, 0});
    auto& chestBox = chest.AddComponent<BoxCollider>();
    chestBox.size({0.6f, 0.5f, 0.3f});
    GameObject& head = chest.CreateChild("Head");
    head.transform().SetLocalPosition({0, 0.45f, 0});
    auto& headBox = head.AddComponent<BoxCollider>();
    headBox.size({0.25f, 0.25f, 0.25f});
    return {soldier, hips, chestBox, headBox};
  }
  // The name of the object whose collider a ray from `from` along z meets first, or "nothing".
  static std::string Struck(Vec3 from) {
    RaycastHit hit;
    return Physics::Raycast(from, engine::kForward, hit) ? hit.collider->gameObject().name : "nothing";
  }
  GameObject& Ball(const char* name, Vec3 position, float radius) {
    GameObject& o = world.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<SphereCollider>().radius(radius);
    return o;
  }
};

TEST_F(PhysicsComponentsTest, AColliderMovedByItsTransformEntersAndLeavesATriggerOnceForBothObjects) {
  GameObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject& mover = Ball("Mover", {-5, 0, 0}, 0.5f);
  auto& zoneProbe = zone.AddComponent<Probe>();
  auto& moverProbe = mover.AddComponent<Probe>();

  for (int i = 0; i < 50; ++i) {
    mover.transform().Translate({0.2f, 0, 0}, true);
    Step();
  }

  EXPECT_EQ(zoneProbe.calls, (std::vector<std::string>{"enter Mover", "exit Mover"}));
  EXPECT_EQ(moverProbe.calls, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

TEST_F(PhysicsComponentsTest, AFallingBodyHitsTheGroundOnceAndRestsOnIt) {
  GameObject& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
  crate.AddComponent<Rigidbody>();
  auto& groundProbe = ground.AddComponent<Probe>();
  auto& crateProbe = crate.AddComponent<Probe>();

  StepSeconds(2.0);

  EXPECT_EQ(crateProbe.calls, (std::vector<std::string>{"collision Ground"}));
  EXPECT_EQ(groundProbe.calls, (std::vector<std::string>{"collision Crate"}));
  // Seen from the crate: the ground pushes up, and it came at the crate from below.
  EXPECT_GT(crateProbe.lastCollision.normal.y, 0.9f);
  EXPECT_GT(crateProbe.lastCollision.relativeVelocity.y, 3.0f);
  EXPECT_EQ(groundProbe.lastCollision.rigidbody, crate.GetComponent<Rigidbody>());
  EXPECT_NEAR(crate.transform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsComponentsTest, TriggersOnAChildOfARigidBodyAlsoTellTheBodysObject) {
  GameObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  zone.AddComponent<Probe>();
  GameObject& body = world.CreateObject("Body");
  body.transform().SetPosition({0, 6, 0});
  body.AddComponent<Rigidbody>();
  auto& bodyProbe = body.AddComponent<Probe>();
  GameObject& hull = body.CreateChild("Hull");
  hull.AddComponent<BoxCollider>();
  auto& hullProbe = hull.AddComponent<Probe>();

  StepSeconds(1.2);

  ASSERT_FALSE(bodyProbe.calls.empty());
  EXPECT_EQ(bodyProbe.calls.front(), "enter Zone");
  ASSERT_FALSE(hullProbe.calls.empty());
  EXPECT_EQ(hullProbe.calls.front(), "enter Zone");
  // The child collider rides on the body: both fell together.
  EXPECT_LT(hull.transform().Position().y, 1.0f);
}

TEST_F(PhysicsComponentsTest, ARaycastNamesTheColliderItsRigidBodyAndTheBodysTransform) {
  GameObject& wall = Box("Wall", {0, 0, 10}, {4, 4, 1});
  GameObject& body = world.CreateObject("Body");
  body.transform().SetPosition({0, 0, 5});
  auto& rb = body.AddComponent<Rigidbody>();
  rb.useGravity = false;
  GameObject& hull = body.CreateChild("Hull");
  auto& hullBox = hull.AddComponent<BoxCollider>();

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, engine::kForward, hit));
  EXPECT_EQ(hit.collider, &hullBox);
  EXPECT_EQ(hit.rigidbody, &rb);
  EXPECT_EQ(hit.transform(), &body.transform());
  EXPECT_EQ(hit.gameObject(), &body);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  ASSERT_TRUE(Physics::Raycast({0, 0, 7}, engine::kForward, hit));
  EXPECT_EQ(hit.collider, wall.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform(), &wall.transform());
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, engine::kForward, 4.0f));
}

TEST_F(PhysicsComponentsTest, HitsOnABodyOfSeveralCollidersNameThePartStruck) {
  // A soldier's hit boxes on one kinematic body, and a trigger beside them that is not part of it.
  GameObject& soldier = world.CreateObject("Soldier");
  soldier.transform().SetPosition({0, 0, 5});
  soldier.AddComponent<Rigidbody>().isKinematic = true;
  auto& probe = soldier.AddComponent<Probe>();
  GameObject& head = soldier.CreateChild("Head");
  head.transform().SetLocalPosition({0, 1.7f, 0});
  head.AddComponent<SphereCollider>().radius(0.2f);
  GameObject& chest = soldier.CreateChild("Chest");
  chest.transform().SetLocalPosition({0, 1.2f, 0});
  chest.AddComponent<BoxCollider>().size({0.6f, 0.6f, 0.3f});
  auto& nearMiss = soldier.AddComponent<SphereCollider>();
  nearMiss.isTrigger(true);
  nearMiss.radius(3.0f);
  Step();

  RaycastHit hit;
  ASSERT_TRUE(
      Physics::Raycast({0, 1.7f, 0}, engine::kForward, hit, 100.0f, engine::kAllLayers, engine::QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name, "Head");
  EXPECT_EQ(hit.transform(), &soldier.transform());
  ASSERT_TRUE(
      Physics::Raycast({0, 1.2f, 0}, engine::kForward, hit, 100.0f, engine::kAllLayers, engine::QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name, "Chest");
  ASSERT_TRUE(Physics::Raycast({0, 1.2f, 0}, engine::kForward, hit));
  EXPECT_EQ(hit.collider, &nearMiss);
  // The soldier's own parts never meet its own trigger.
  EXPECT_TRUE(probe.calls.empty());
}

TEST_F(PhysicsComponentsTest, ATriggerOnItsOwnRigidBodyMeetsOnlyOtherObjectTrees) {
  // A soldier's near-miss sphere rides on a rigid body of its own around the soldier's hit box.
  auto soldierAt = [&](const char* name, Vec3 position) -> GameObject& {
    GameObject& soldier = world.CreateObject(name);
    soldier.transform().SetPosition(position);
    soldier.AddComponent<Rigidbody>().isKinematic = true;
    GameObject& chest = soldier.CreateChild(std::string(name) + "Chest");
    chest.transform().SetLocalPosition({0, 1.2f, 0});
    chest.AddComponent<BoxCollider>().size({0.6f, 0.6f, 0.3f});
    return soldier;
  };
  GameObject& soldier = soldierAt("Soldier", {0, 0, 0});
  GameObject& nearMiss = soldier.CreateChild("NearMiss");
  nearMiss.AddComponent<Rigidbody>().isKinematic = true;
  auto& sphere = nearMiss.AddComponent<SphereCollider>();
  sphere.isTrigger(true);
  sphere.radius(3.0f);
  auto& probe = nearMiss.AddComponent<Probe>();
  GameObject& other = soldierAt("Other", {-8, 0, 0});

  for (int i = 0; i < 40; ++i) {
    other.transform().Translate({0.4f, 0, 0}, true);
    Step();
  }
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"enter OtherChest", "exit OtherChest"}));

  // Handed to the other soldier, it is of that tree now and meets its first soldier.
  probe.calls.clear();
  other.transform().SetPosition({30, 0, 0});
  nearMiss.transform().SetParent(&other.transform(), false);
  Step();
  Step();
  EXPECT_TRUE(probe.calls.empty());
  nearMiss.transform().SetParent(&soldier.transform(), false);
  nearMiss.transform().SetParent(nullptr, false);
  Step();
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"enter SoldierChest"}));
}

TEST_F(PhysicsComponentsTest, ASoldierWalkingFarFromTheOriginKeepsItsBodyWhileItsPartsMove) {
  // Hundreds of metres out a float holds positions to about 3e-5 m: the body must not be made
  // again (which reads as a new body entering the zone) when only its pose and its parts move.
  const Vec3 far{300, 0, 300};
  GameObject& zone = Box("Zone", far, {20, 6, 20}, true);
  auto& zoneProbe = zone.AddComponent<Probe>();
  GameObject& soldier = world.CreateObject("Soldier");
  soldier.transform().SetPosition(far + Vec3(-5, 0, 0));
  soldier.AddComponent<Rigidbody>().isKinematic = true;
  soldier.AddComponent<engine::CapsuleCollider>().center({0, 0.9f, 0});
  auto& soldierProbe = soldier.AddComponent<Probe>();
  GameObject& arm = soldier.CreateChild("Arm");
  arm.transform().SetLocalPosition({0.6f, 1.4f, 0.1f});
  arm.AddComponent<BoxCollider>().size({0.1f, 0.6f, 0.1f});

  for (int i = 0; i < 100; ++i) {
    soldier.transform().Translate({0.05f, 0, 0.01f}, true);
    soldier.transform().Rotate({0, 1.5f, 0});
    arm.transform().SetLocalRotation(engine::Euler({30.0f * std::sin(0.2f * static_cast<float>(i)), 0, 0}));
    Step();
  }

  // The arm, held out ahead, is the part that went in first.
  EXPECT_EQ(zoneProbe.calls, (std::vector<std::string>{"enter Arm"}));
  EXPECT_EQ(soldierProbe.calls, (std::vector<std::string>{"enter Zone"}));
  // The arm's box went where its transform went.
  const Vec3 armAt = arm.transform().Position();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(armAt + Vec3(0, 3, 0), -engine::kUp, hit, 10.0f, engine::kAllLayers,
                               engine::QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider, arm.GetComponent<BoxCollider>());
}

TEST_F(PhysicsComponentsTest, APartSwitchedOffLeavesItsBodyAtOnceAndTheRestStaysInPlace) {
  const Soldier soldier = MakeSoldier();
  Step();
  EXPECT_EQ(Struck({0, 1.75f, 0}), "Head");
  EXPECT_EQ(Struck({0, 1.3f, 0}), "Chest");

  soldier.head.enabled(false);
  EXPECT_EQ(Struck({0, 1.75f, 0}), "nothing");
  EXPECT_EQ(Struck({0, 1.3f, 0}), "Chest");

  engine::Destroy(soldier.root);
  Step();
  EXPECT_EQ(Struck({0, 1.3f, 0}), "nothing");
}

TEST_F(PhysicsComponentsTest, AMovedColliderAndAChangedSizeReachThePhysicsOnTheNextStep) {
  const Soldier soldier = MakeSoldier();
  GameObject& crate = Box("Crate", {3, 0, 5}, {1, 1, 1});
  Step();
  EXPECT_EQ(Struck({0, 1.75f, 0}), "Head");

  // A link above both parts moves them; a part's own size and centre change its shape.
  soldier.hips.transform().SetLocalPosition({0, 2.0f, 0});
  Step();
  EXPECT_EQ(Struck({0, 1.3f, 0}), "nothing");
  EXPECT_EQ(Struck({0, 2.3f, 0}), "Chest");
  EXPECT_EQ(Struck({0, 2.75f, 0}), "Head");
  soldier.head.size({1, 1, 1});
  soldier.chest.center({0.5f, 0, 0});
  Step();
  EXPECT_EQ(Struck({0, 3.2f, 0}), "Head");
  EXPECT_EQ(Struck({0.7f, 2.3f, 0}), "Chest");

  // A collider of its own, moved by writing its local pose, then resized.
  crate.transform().SetLocalPosition({3, 0, 8});
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, engine::kForward, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  crate.GetComponent<BoxCollider>()->size({1, 1, 3});
  Step();
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, engine::kForward, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

  // Moved by a parent alone: its own pose is untouched, and so is the soldier's below a carrier.
  GameObject& carrier = world.CreateObject("Carrier");
  crate.transform().SetParent(&carrier.transform());
  soldier.root.transform().SetParent(&carrier.transform());
  Step();
  carrier.transform().SetLocalPosition({2, 0, 0});
  Step();
  EXPECT_EQ(Struck({3, 0, 0}), "nothing");
  ASSERT_TRUE(Physics::Raycast({5, 0, 0}, engine::kForward, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
  EXPECT_EQ(Struck({0, 2.75f, 0}), "nothing");
  EXPECT_EQ(Struck({2, 2.75f, 0}), "Head");
}

// Where a collider belongs is cached: it must follow re-parenting and rigid bodies that come and go.
TEST_F(PhysicsComponentsTest, AColliderRidesOnTheRigidBodyItHangsBelowNow) {
  GameObject& crate = Box("Crate", {0, 0, 5}, {1, 1, 1});
  GameObject& truck = world.CreateObject("Truck");
  truck.transform().SetPosition({0, 0, 5});
  auto& truckBody = truck.AddComponent<Rigidbody>();
  truckBody.isKinematic = true;
  GameObject& cart = world.CreateObject("Cart");
  cart.transform().SetPosition({0, 0, 5});
  auto bodyHit = [&]() -> const Rigidbody* {
    Step();
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, engine::kForward, hit));
    EXPECT_EQ(hit.collider, crate.GetComponent<BoxCollider>());
    return hit.rigidbody;
  };

  EXPECT_EQ(bodyHit(), nullptr);
  crate.transform().SetParent(&truck.transform());
  EXPECT_EQ(bodyHit(), &truckBody);
  truckBody.enabled(false);
  EXPECT_EQ(bodyHit(), nullptr);
  truckBody.enabled(true);
  EXPECT_EQ(bodyHit(), &truckBody);
  crate.transform().SetParent(&cart.transform());
  EXPECT_EQ(bodyHit(), nullptr);
  auto& cartBody = cart.AddComponent<Rigidbody>();
  cartBody.isKinematic = true;
  EXPECT_EQ(bodyHit(), &cartBody);
  engine::Destroy(cartBody);
  EXPECT_EQ(bodyHit(), nullptr);
  // Back on the truck, the crate goes where the truck goes.
  crate.transform().SetParent(&truck.transform());
  EXPECT_EQ(bodyHit(), &truckBody);
  truck.transform().SetPosition({0, 0, 20});
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, engine::kForward, hit));
  EXPECT_EQ(hit.rigidbody, &truckBody);
  EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

TEST_F(PhysicsComponentsTest, AColliderUnderAReparentedObjectFollowsItsNewParent) {
  // Standing alone: a crate below a holder moved from a stand onto a carrier.
  GameObject& stand = world.CreateObject("Stand");
  GameObject& carrier = world.CreateObject("Carrier");
  carrier.transform().SetPosition({10, 0, 0});
  GameObject& holder = stand.CreateChild("Holder");
  GameObject& crate = holder.CreateChild("Crate");
  crate.transform().SetLocalPosition({0, 0, 5});
  crate.AddComponent<BoxCollider>();
  // On a rigid body: the head moved from the chest to the hips.
  const Soldier soldier = MakeSoldier();
  Step();
  EXPECT_EQ(Struck({0, 0, 0}), "Crate");

  holder.transform().SetParent(&carrier.transform(), false);
  soldier.head.transform().SetParent(&soldier.hips.transform());
  Step();
  EXPECT_EQ(Struck({10, 0, 0}), "Crate");
  EXPECT_EQ(Struck({0, 1.75f, 0}), "Head");

  // The old parents move nothing any more; the new ones carry them.
  stand.transform().SetPosition({-10, 0, 0});
  soldier.chest.transform().SetLocalPosition({0, 3.0f, 0});
  Step();
  EXPECT_EQ(Struck({10, 0, 0}), "Crate");
  EXPECT_EQ(Struck({0, 1.75f, 0}), "Head");
  EXPECT_EQ(Struck({0, 4.0f, 0}), "Chest");
  carrier.transform().SetPosition({20, 0, 0});
  soldier.hips.transform().SetLocalPosition({0, 2.0f, 0});
  Step();
  EXPECT_EQ(Struck({10, 0, 0}), "nothing");
  EXPECT_EQ(Struck({20, 0, 0}), "Crate");
  EXPECT_EQ(Struck({0, 1.75f, 0}), "nothing");
  EXPECT_EQ(Struck({0, 2.75f, 0}), "Head");
}

// Destroys its targets in its first FixedUpdate and counts the physics world's bodies in each.
class Destroyer : public engine::Behaviour {
public:
  std::vector<GameObject*> targets;
  std::vector<int> bodies;

  void FixedUpdate() override {
    bodies.push_back(engine::PhysicsSystem::Current()->physicsWorld().BodyCount());
    for (GameObject* target : targets) gameObject().world().Destroy(*target);
    targets.clear();
  }
};

TEST_F(PhysicsComponentsTest, ObjectsDestroyedInTheMiddleOfAFrameLeaveNoStaleEntries) {
  const Soldier soldier = MakeSoldier();
  GameObject& crate = Box("Crate", {3, 0, 5}, {1, 1, 1});
  auto& destroyer = world.CreateObject("Destroyer").AddComponent<Destroyer>();
  Step(2);

  // Two fixed steps in one frame: the first step after the Destroy drops the crate's body and
  // the head's part, long before the objects go at the end of the frame.
  destroyer.bodies.clear();
  destroyer.targets = {&crate, &soldier.head.gameObject()};
  Step(1, 2 * kFrameTime);
  EXPECT_EQ(destroyer.bodies, (std::vector<int>{2, 1}));
  EXPECT_EQ(Struck({0, 1.75f, 0}), "nothing");
  EXPECT_EQ(Struck({3, 0, 0}), "nothing");

  // What is left moves as before, and new colliders take the freed places.
  GameObject& late = Box("Late", {-3, 0, 5}, {1, 1, 1});
  soldier.hips.transform().SetLocalPosition({0, 2.0f, 0});
  Step();
  EXPECT_EQ(Struck({-3, 0, 0}), "Late");
  EXPECT_EQ(Struck({0, 2.3f, 0}), "Chest");
  EXPECT_EQ(Struck({0, 1.3f, 0}), "nothing");
  late.transform().SetPosition({-6, 0, 5});
  Step();
  EXPECT_EQ(Struck({-6, 0, 0}), "Late");
  EXPECT_EQ(physics.physicsWorld().BodyCount(), 2);
}

TEST_F(PhysicsComponentsTest, QueriesTakeOnlyTheLayersOfTheirMask) {
  GameObject& near = Box("Near", {0, 0, 3}, {1, 1, 1});
  near.layer = 15;
  GameObject& far = Box("Far", {0, 0, 6}, {1, 1, 1});
  far.layer = 14;
  Step();

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, engine::kForward, hit, 100.0f, engine::LayerMask::GetMask({"Allies"})));
  EXPECT_EQ(hit.gameObject(), &far);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, engine::kForward, hit));
  EXPECT_EQ(hit.gameObject(), &near);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, engine::kForward, hit, 100.0f, 1u << 0));

  std::array<Collider*, 4> found{};
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 4.5f}, 3.0f, found, 1u << 15), 1);
  EXPECT_EQ(found[0], near.GetComponent<BoxCollider>());
}

TEST_F(PhysicsComponentsTest, LayersSwitchedOffFromEachOtherDoNotCollide) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& crate = Box("Crate", {0, 2, 0}, {1, 1, 1});
  crate.layer = 15;
  crate.AddComponent<Rigidbody>();
  auto& probe = crate.AddComponent<Probe>();
  Physics::IgnoreLayerCollision(0, 15);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(15, 0));

  StepSeconds(1.0);

  EXPECT_TRUE(probe.calls.empty());
  EXPECT_LT(crate.transform().Position().y, -1.0f);
}

TEST_F(PhysicsComponentsTest, LayersHaveTheDefaultNameAndThoseTheGameGives) {
  EXPECT_EQ(Physics::NameToLayer("Default"), 0);
  for (int layer = 1; layer < 32; ++layer) {
    if (layer != 14 && layer != 15) {
      EXPECT_EQ(Physics::LayerToName(layer), "") << layer;
    }
  }
  EXPECT_EQ(Physics::NameToLayer("Allies"), 14);
  EXPECT_EQ(Physics::NameToLayer("Foes"), 15);
  EXPECT_EQ(Physics::LayerToName(15), "Foes");
  EXPECT_EQ(engine::LayerMask::GetMask({"Allies", "Foes"}), (1u << 14) | (1u << 15));
  EXPECT_EQ(Physics::NameToLayer("Nope"), -1);
}

TEST_F(PhysicsComponentsTest, ADestroyedOrDisabledColliderIsNeverHit) {
  GameObject& front = Box("Front", {0, 0, 3}, {1, 1, 1});
  GameObject& middle = Box("Middle", {0, 0, 5}, {1, 1, 1});
  GameObject& back = Box("Back", {0, 0, 7}, {1, 1, 1});
  Step();

  // Destruction happens at the end of the frame; the collider is out of queries at once.
  engine::Destroy(front);
  middle.GetComponent<BoxCollider>()->enabled(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, engine::kForward, hit));
  EXPECT_EQ(hit.gameObject(), &back);
  std::array<Collider*, 4> found{};
  ASSERT_EQ(Physics::OverlapSphere({0, 0, 4}, 1.9f, found), 0);

  Step();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, engine::kForward, hit));
  EXPECT_EQ(hit.gameObject(), &back);
}

TEST_F(PhysicsComponentsTest, ANewColliderIsFoundBeforeTheNextStepAndFollowsItsFields) {
  GameObject& ball = Ball("Ball", {0, 0, 5}, 0.5f);
  std::array<Collider*, 2> found{};
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 1.0f, found), 0);

  ball.GetComponent<SphereCollider>()->radius(1.5f);
  Step();

  EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 1.0f, found), 1);
  EXPECT_EQ(found[0], ball.GetComponent<SphereCollider>());
}

TEST_F(PhysicsComponentsTest, ForcesFollowTheirModes) {
  struct Case {
    engine::ForceMode mode;
    float expectedSpeed;  // after one push of 4 units on a 2 kg body
  };
  const Case cases[] = {{engine::ForceMode::Impulse, 2.0f},
                        {engine::ForceMode::VelocityChange, 4.0f},
                        {engine::ForceMode::Force, 4.0f / 2.0f * 0.02f},
                        {engine::ForceMode::Acceleration, 4.0f * 0.02f}};
  float x = 0.0f;
  for (const Case& c : cases) {
    GameObject& o = Ball("Ball", {x, 10, 0}, 0.25f);
    x += 5.0f;
    auto& rb = o.AddComponent<Rigidbody>();
    rb.mass = 2.0f;
    rb.useGravity = false;
    rb.AddForce({4, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
  }
}

TEST_F(PhysicsComponentsTest, AKinematicBodyIgnoresGravityUntilReleased) {
  GameObject& crate = Box("Crate", {0, 5, 0}, {1, 1, 1});
  auto& rb = crate.AddComponent<Rigidbody>();
  rb.isKinematic = true;
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(crate.transform().Position().y, 5.0f);

  rb.isKinematic = false;
  StepSeconds(0.5);
  EXPECT_LT(crate.transform().Position().y, 4.0f);
}

TEST_F(PhysicsComponentsTest, AnExplosionPushesAwayAndFadesWithDistance) {
  GameObject& near = Ball("Near", {2, 0, 0}, 0.25f);
  GameObject& far = Ball("Far", {-4, 0, 0}, 0.25f);
  GameObject& outside = Ball("Outside", {0, 0, 9}, 0.25f);
  for (GameObject* o : {&near, &far, &outside}) {
    auto& rb = o->AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.AddExplosionForce(10.0f, {0, 0, 0}, 6.0f, 0.0f, engine::ForceMode::Impulse);
  }
  Step();
  const Vec3 nearSpeed = near.GetComponent<Rigidbody>()->velocity();
  const Vec3 farSpeed = far.GetComponent<Rigidbody>()->velocity();
  EXPECT_GT(nearSpeed.x, 0.0f);
  EXPECT_LT(farSpeed.x, 0.0f);
  EXPECT_GT(nearSpeed.x, -farSpeed.x * 1.5f);
  EXPECT_EQ(outside.GetComponent<Rigidbody>()->velocity(), Vec3(0.0f));
}

}  // namespace
