// The incoming-rocket warning: hidden without rockets, over a rocket on screen, at the edge on
// the side of one off screen.
#include "game/player/incoming_rocket_warning.h"

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class IncomingRocketWarningTest : public testing_support::GameFixture {
protected:
  // The closing step lets the widget run once with no rocket in the world, which is the state the
  // hidden test checks. On this screen the centre is 960 from the side edges and 540 from the top
  // and bottom.
  IncomingRocketWarningTest() {
    input.Feed().SetScreenSize({1920.0f, 1080.0f});
    GameObject& eye = world.CreateObject("Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<engine::Camera>();  // at the origin, looking along +z
    GameObject& canvas = world.CreateObject("Hud");
    canvas.AddComponent<engine::Canvas>();
    GameObject& widget = canvas.CreateChild("Warning");
    rect = &widget.AddComponent<engine::RectTransform>();
    image = &widget.AddComponent<engine::Image>();
    widget.AddComponent<game::IncomingRocketWarning>().EdgeMargin = 60.0f;
    Step();
  }

  // Steps once after placing the rocket, so the warning has already reacted when the test reads
  // it. The tag is set as well as the name.
  void Rocket(Vec3 position) {
    GameObject& rocket = world.CreateObject("EnemyRocket");
    rocket.SetTag("EnemyRocket");
    rocket.transform().SetPosition(position);
    Step();
  }

  engine::InputSystem input{world};
  engine::RectTransform* rect = nullptr;
  engine::Image* image = nullptr;
};

TEST_F(IncomingRocketWarningTest, HiddenWhileNoRocketFlies) { EXPECT_FALSE(image->enabled()); }

TEST_F(IncomingRocketWarningTest, ARocketAheadIsMarkedWhereItShows) {
  Rocket({0.0f, 0.0f, 50.0f});
  EXPECT_TRUE(image->enabled());
  // Positions count from the middle of the screen, so a rocket on the camera's axis belongs at
  // zero on both.
  EXPECT_NEAR(rect->anchoredPosition.x, 0.0f, 0.5f);
  EXPECT_NEAR(rect->anchoredPosition.y, 0.0f, 0.5f);
}

TEST_F(IncomingRocketWarningTest, ARocketOffToTheRightIsMarkedAtTheRightEdge) {
  // 500 m across at 20 m ahead is almost 88 degrees off the axis, well off screen. The marker
  // stops 60 short of the edge, at 900.
  Rocket({500.0f, 0.0f, 20.0f});
  EXPECT_NEAR(rect->anchoredPosition.x, 960.0f - 60.0f, 0.5f);
  EXPECT_NEAR(rect->anchoredPosition.y, 0.0f, 0.5f);
}

TEST_F(IncomingRocketWarningTest, ARocketBehindIsMarkedOnItsSideNotMirrored) {
  // Plain perspective division would flip this rocket: -30 / -20 gives +1.5, which is to the
  // right. The test asks for left and below, where the rocket really is.
  Rocket({-30.0f, -5.0f, -20.0f});
  EXPECT_LT(rect->anchoredPosition.x, 0.0f);
  EXPECT_LT(rect->anchoredPosition.y, 0.0f);
}

}  // namespace
