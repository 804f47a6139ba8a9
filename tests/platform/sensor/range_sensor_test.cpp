// The range sensor finds the nearest object on its layers within range, never itself.
#include "platform/sensor/range_sensor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/collider.h"
#include "tests/support/scene_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using platform::RangeSensor;

// Builds small scenes of units with capsule colliders and checks which of them a range sensor
// reports and in what order. Unit places one object on a layer, and Sensor turns one of these
// units into the observer looking for the friendly layer. The tests then ask for the nearest
// detection or the whole list, and change the scene or a setting between two questions to see the
// answer change.
constexpr int kFriendly = 14;
constexpr int kEnemy = 15;

class RangeSensorTest : public testing_support::SceneFixture {
protected:
  GameObject& Unit(const char* name, Vec3 position, int layer, bool trigger = false) {
    GameObject& o = world.CreateObject(name);
    o.transform().SetPosition(position);
    o.layer = layer;
    auto& body = o.AddComponent<engine::CapsuleCollider>();
    body.isTrigger(trigger);
    return o;
  }

  // An enemy soldier's sensor: looks for the player's side.
  RangeSensor& Sensor(GameObject& owner, float range) {
    auto& sensor = owner.AddComponent<RangeSensor>();
    sensor.SensorRange = range;
    // DetectsOnLayers is a bit mask, while a GameObject's layer is an index. Layer 14 becomes bit
    // 14; assigning the plain 14 would select layers 1, 2 and 3 instead.
    sensor.DetectsOnLayers = 1u << kFriendly;
    return sensor;
  }
};

TEST_F(RangeSensorTest, FindsTheNearestObjectOnItsLayersAndIgnoresTheRest) {
  GameObject& self = Unit("Enemy", {0, 0, 0}, kEnemy);
  RangeSensor& sensor = Sensor(self, 10.0f);
  Unit("OtherEnemy", {1, 0, 0}, kEnemy);
  GameObject& near = Unit("NearFriend", {0, 0, 4}, kFriendly);
  GameObject& far = Unit("FarFriend", {-6, 0, 0}, kFriendly);
  Unit("OutOfRange", {0, 0, 20}, kFriendly);

  EXPECT_EQ(sensor.GetNearestDetection(), &near);
  // Sorted by distance, 4 before 6. The other enemy is closer at 1 but on the wrong layer, and the
  // unit at 20 lies beyond the range of 10.
  EXPECT_EQ(sensor.DetectedObjects(), (std::vector<GameObject*>{&near, &far}));

  engine::Destroy(near);
  EXPECT_EQ(sensor.GetNearestDetection(), &far);
}

TEST_F(RangeSensorTest, NeverDetectsItsOwnObjectOrChildren) {
  // The owner is on the very layer its sensor looks for, so the layer mask cannot be what keeps it
  // out.
  GameObject& self = Unit("Friend", {0, 0, 0}, kFriendly);
  GameObject& arm = self.CreateChild("Arm");
  arm.layer = kFriendly;
  arm.AddComponent<engine::SphereCollider>();
  RangeSensor& sensor = Sensor(self, 10.0f);

  EXPECT_EQ(sensor.GetNearestDetection(), nullptr);
  EXPECT_TRUE(sensor.DetectedObjects().empty());
}

TEST_F(RangeSensorTest, CanLeaveTriggersOut) {
  GameObject& self = Unit("Enemy", {0, 0, 0}, kEnemy);
  RangeSensor& sensor = Sensor(self, 10.0f);
  GameObject& zone = Unit("Zone", {0, 0, 2}, kFriendly, true);
  GameObject& friendly = Unit("Friend", {0, 0, 6}, kFriendly);

  EXPECT_EQ(sensor.GetNearestDetection(), &zone);
  sensor.IgnoreTriggerColliders = true;
  EXPECT_EQ(sensor.GetNearestDetection(), &friendly);
}

TEST_F(RangeSensorTest, ACrowdLargerThanItsRoomIsStillSeenWhole) {
  GameObject& self = Unit("Enemy", {0, 0, 0}, kEnemy);
  RangeSensor& sensor = Sensor(self, 30.0f);
  for (int i = 0; i < 80; ++i) {
    const int row = i / 10;
    // Rows of ten: x runs from -9 to 9 and z from 2 to 16. The farthest corner is about 18.4 away,
    // within the range of 30, so all 80 must be found.
    Unit("Friend", {static_cast<float>(i % 10) * 2 - 9, 0, static_cast<float>(row) * 2 + 2}, kFriendly);
  }

  sensor.Pulse();
  EXPECT_EQ(sensor.DetectedObjects().size(), 80u);
  EXPECT_TRUE(std::is_sorted(sensor.DetectedObjects().begin(), sensor.DetectedObjects().end(),
                             [&](GameObject* a, GameObject* b) {
                               // The sensor stands at the origin, so the length of a position is
                               // its distance. Mirrored units such as x = -9 and x = 9 tie, and
                               // is_sorted accepts ties in either order.
                               return glm::length(a->transform().Position()) < glm::length(b->transform().Position());
                             }));
}

}  // namespace
