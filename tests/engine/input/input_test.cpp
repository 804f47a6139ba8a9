// Input is sampled once a frame: presses, releases, touch phases and deltas hold for one frame.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

// Each test puts raw pointer or finger state into the feed, calls Step() to run a frame, then
// reads the result through the static Input functions. Whatever is fed between two steps counts as
// one frame's input, so where the Step() calls stand decides which frame an edge, delta or phase
// belongs to. The log checks use the capture inherited from the fixture.
class InputTest : public testing_support::WorldFixture {
protected:
  engine::InputSystem input{world};
  // Bound to the feed inside input, so it has to be declared after it: members are initialized in
  // declaration order.
  engine::InputFeed& feed = input.Feed();
};

TEST_F(InputTest, APressHoldsForFramesAndItsEdgesForOneFrame) {
  feed.PointerDown(Vec2(100.0f, 200.0f));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Fire1"), 1.0f);
  EXPECT_EQ(Input::mousePosition(), Vec2(100.0f, 200.0f));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetButton("Fire1"));
  feed.PointerUp(Vec2(100.0f, 200.0f));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Fire1"), 0.0f);
  Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);  // a desktop has no touches
}

// Both events arrive before a single sample. The press shows in the first frame and the release is
// held over to the second, so a quick tap loses neither edge.
TEST_F(InputTest, APressLiftedWithinOneFrameIsStillSeenDownThenUp) {
  feed.PointerDown(Vec2(5.0f));
  feed.PointerUp(Vec2(5.0f));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

// The first move and step only set a starting position. From there 30 px right and 10 px down the
// axis read 3.0 and -1.0, which is 0.1 per pixel.
TEST_F(InputTest, MouseAxesAreThisFramesMotionScaledPerPixel) {
  feed.PointerMove(Vec2(0.0f, 0.0f));
  Step();
  feed.PointerMove(Vec2(30.0f, -10.0f));
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
  Step();  // no motion this frame
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  // Landing somewhere else is a jump, not a motion.
  feed.PointerDown(Vec2(500.0f, 500.0f));
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  // Measured from the landing point at x = 500, not from the earlier 30: 10 px times 0.1 gives
  // 1.0.
  feed.PointerMove(Vec2(510.0f, 500.0f));
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
}

TEST_F(InputTest, ATouchBeginsMovesStaysAndEndsWithPerFrameDeltas) {
  feed.SetTouchScreen(true);
  feed.SetScreenSize(Vec2(1920.0f, 1080.0f));
  Step();
  EXPECT_TRUE(Input::isMobilePlatform());
  EXPECT_EQ(engine::Screen::height(), 1080);
  EXPECT_EQ(Input::touchCount(), 0);

  feed.PointerDown(Vec2(100.0f, 100.0f));
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0.0f));

  feed.PointerMove(Vec2(101.0f, 103.0f));
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(1.0f, 3.0f));
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0.0f));

  // A lifted finger stays in the list for one more frame, so game code can see Ended and the last
  // position before the count drops to 0.
  feed.PointerUp(Vec2(101.0f, 103.0f));
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(101.0f, 103.0f));
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ACanceledFingerIsCanceledOnceAndSeveralFingersAreKeptApart) {
  // Writes the finger list directly, as id, position and canceled flag, because the pointer calls
  // take no finger id.
  auto& fingers = feed.State().fingers;
  fingers = {{3, Vec2(10.0f), false}, {7, Vec2(50.0f), false}};
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  fingers = {{3, Vec2(12.0f, 10.0f), true}, {7, Vec2(50.0f), false}};
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  Step();  // finger 3 is still reported canceled: it does not begin again
  ASSERT_EQ(Input::touchCount(), 1);
  // GetTouch takes a position in the current list, not a finger id: with finger 3 gone, finger 7
  // moves from index 1 to 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
}

TEST_F(InputTest, WrongNamesAndIndexesAreLoggedAndReadAsNothing) {
  feed.PointerDown(Vec2(0.0f));
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal2"), 0.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no axis or button named \"Horizontal2\""));
  EXPECT_FALSE(Input::GetButton("Mouse X"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Mouse X\" is an axis, not a button"));
  // The pointer is down, but without a touch screen it makes no touch, so index 0 is already out
  // of range and reads as an Ended touch.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no touch 0; there are 0"));
  EXPECT_FALSE(Input::GetMouseButton(3));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no mouse button 3"));
}

// Uses plain TEST, so no fixture creates an InputSystem and the static reads must fall back to
// their defaults.
TEST(InputWithoutSystem, ReadsAsNoInputAndADefaultScreen) {
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(engine::Screen::width(), 1920);
}

}  // namespace
