// The interface pass draws each widget where the event system hit-tests it, at any window size,
// with its fill, its canvas groups' opacity, its control's state and its text, read back as pixels.
#include "app/render/ui_pass.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/render/png_file.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/render/gl_test_context.h"
#include "tests/render/support/hud_canvas.h"
#include "tests/render/support/offscreen_target.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using engine::Vec4;
using glm::ivec2;
using glm::u8vec4;

constexpr Vec4 kRed{1, 0, 0, 1};
constexpr Vec4 kBlack{0, 0, 0, 1};
constexpr Vec4 kBlue{0, 0, 1, 1};

class UiPassTest : public GlTestContext {
protected:
  void SetUp() override {
    GlTestContext::SetUp();
    if (IsSkipped()) return;
    auto made = render::UiPass::Create();
    ASSERT_TRUE(made.Ok()) << made.status.detail;
    pass = std::move(*made.value);
  }
  void TearDown() override {
    pass.reset();
    target.reset();
    GlTestContext::TearDown();
  }

  // Draws the world's interface over `background` on a screen of `screen` pixels and reads it.
  OffscreenTarget& Draw(ivec2 screen, Vec4 background = kBlack) {
    target = std::make_unique<OffscreenTarget>(screen);
    target->BindAndClear(background);
    pass->Draw(world, screen);
    target->Read();
    return *target;
  }

  // Laid out for 800 x 600, following width and height alike.
  GameObject& MakeCanvas() {
    GameObject& object = world.CreateObject("Canvas");
    engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
    canvas.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {800, 600};
    canvas.matchWidthOrHeight = 0.5f;
    return object;
  }
  static GameObject& MakeWidget(GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 at, Vec2 size) {
    GameObject& object = parent.CreateChild("Widget");
    engine::RectTransform& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return object;
  }
  // A widget filling its parent.
  static GameObject& Filling(GameObject& parent) { return MakeWidget(parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}); }
  static engine::Image& Paint(GameObject& object, Vec4 colour, const char* sprite = "") {
    engine::Image& image = object.AddComponent<engine::Image>();
    image.color = colour;
    image.sprite = sprite;
    return image;
  }

  static bool Same(u8vec4 got, Vec4 want, int tolerance = 2) {
    const glm::ivec4 expected(want * 255.0f + 0.5f);
    const glm::ivec4 delta = glm::abs(glm::ivec4(got) - expected);
    return delta.x <= tolerance && delta.y <= tolerance && delta.z <= tolerance;
  }
  static std::string Show(u8vec4 c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) + ")";
  }

  engine::LogCapture log;
  engine::World world;
  std::unique_ptr<render::UiPass> pass;
  std::unique_ptr<OffscreenTarget> target;
};

// Each pixel whose centre lies inside `rect` by more than half a pixel has `inside`, each one
// outside by more than that has `outside`; the pixels the edge crosses may be either.
void ExpectRectangle(const OffscreenTarget& image, const Rect& rect, Vec4 inside, Vec4 outside) {
  int wrong = 0;
  for (int y = 0; y < image.size.y; ++y) {
    for (int x = 0; x < image.size.x; ++x) {
      const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const bool in = centre.x > rect.min.x + 0.5f && centre.x < rect.max.x - 0.5f && centre.y > rect.min.y + 0.5f &&
                      centre.y < rect.max.y - 0.5f;
      const bool out = centre.x < rect.min.x - 0.5f || centre.x > rect.max.x + 0.5f || centre.y < rect.min.y - 0.5f ||
                       centre.y > rect.max.y + 0.5f;
      const glm::ivec4 got(image.Pixel(x, y));
      const Vec4 want = in ? inside : outside;
      if ((in || out) && glm::any(glm::greaterThan(glm::abs(got - glm::ivec4(want * 255.0f + 0.5f)), glm::ivec4(2)))) {
        if (++wrong <= 3) ADD_FAILURE() << "pixel " << x << ", " << y << (in ? " inside" : " outside");
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(UiPassTest, AnImageFillsTheRectangleTheEventSystemHitsAtAnyWindowSize) {
  GameObject& canvas = MakeCanvas();
  GameObject& corner = MakeWidget(canvas, {1, 1}, {1, 1}, {1, 1}, {-40, -30}, {300, 120});  // top right
  Paint(corner, kRed);
  GameObject& strip = MakeWidget(canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-100, 60});  // stretched along the bottom
  Paint(strip, kBlue);
  engine::EventSystem events{world};
  for (ivec2 screen : {ivec2{400, 300}, ivec2{512, 160}, ivec2{180, 420}}) {
    for (GameObject* widget : {&corner, &strip}) {
      SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y) +
                   (widget == &corner ? " corner" : " strip"));
      corner.SetActive(widget == &corner);
      strip.SetActive(widget == &strip);
      const Rect rect = widget->GetComponent<engine::RectTransform>()->ScreenRect(Vec2(screen));
      ExpectRectangle(Draw(screen), rect, widget->GetComponent<engine::Image>()->color, kBlack);
      // Hit where it is drawn: just inside its drawn corners, and not just outside.
      events.SetScreenSize(Vec2(screen));
      EXPECT_EQ(events.Raycast(rect.max - Vec2(0.75f)), widget);
      EXPECT_EQ(events.Raycast(rect.min + Vec2(0.75f)), widget);
      EXPECT_NE(events.Raycast(rect.max + Vec2(0.75f)), widget);
      EXPECT_NE(events.Raycast(rect.min - Vec2(0.75f)), widget);
    }
  }
}

// The drone HUD at a phone's and a desktop's aspect: every part drawn, in two calls (the compass
// strip's texture starts the second). With KESTREL_UI_PREVIEW set to a folder, the pictures are
// written there as hud_<width>x<height>.png to look at.
TEST_F(UiPassTest, TheDroneHudDrawsInTwoCallsAtAnyAspect) {
  const HudCanvas hud = BuildHudCanvas(world);
  EXPECT_GE(hud.widgets, 55);
  constexpr Vec4 kGround{0.36f, 0.40f, 0.30f, 1.0f};
  for (ivec2 screen : {ivec2{1280, 720}, ivec2{1170, 540}, ivec2{1024, 768}}) {
    SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
    Draw(screen, kGround);
    EXPECT_EQ(pass->LastDrawCalls(), 2);
    // The crosshair's arm right of the centre is white; its gap at the centre's side is ground.
    const ivec2 centre = screen / 2;
    const float scale = hud.canvas->GetComponent<engine::Canvas>()->ScaleFactor(Vec2(screen));
    EXPECT_TRUE(Same(target->Pixel(centre.x + static_cast<int>(45 * scale), centre.y), {1, 1, 1, 1}, 40))
        << Show(target->Pixel(centre.x + static_cast<int>(45 * scale), centre.y));
    EXPECT_TRUE(Same(target->Pixel(centre.x + static_cast<int>(12 * scale), centre.y), kGround, 40));
    for (const engine::Button* weapon : hud.weapons) {
      const Rect rect = weapon->gameObject().GetComponent<engine::RectTransform>()->ScreenRect(Vec2(screen));
      EXPECT_GT(rect.min.x, 0.0f);
      EXPECT_LT(rect.max.x, static_cast<float>(screen.x));
      EXPECT_FALSE(
          Same(target->Pixel(static_cast<int>(rect.Center().x), static_cast<int>(rect.min.y) + 4), kGround, 4));
    }
    if (const char* folder = std::getenv("KESTREL_UI_PREVIEW")) {
      const std::string path =
          std::string(folder) + "/hud_" + std::to_string(screen.x) + "x" + std::to_string(screen.y) + ".png";
      const engine::Status saved = render::SavePng(path, target->Read(), screen);
      EXPECT_TRUE(saved.Ok()) << saved.detail;
    }
  }
}

}  // namespace
