// The interface pass draws each widget where the event system hit-tests it, at any window size,
// with its fill, its canvas groups' opacity, its control's state and its text, read back as pixels.
#include "app/render/ui_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "tests/render_support/hud_canvas.h"
#include "tests/render_support/offscreen_target.h"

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

// Each test builds widgets in `world`, calls Draw and looks at pixels of `target`. The pass and
// the target are made once the base class has set up, and dropped before it tears down, so that
// any OpenGL objects they hold are released in time.
class UiPassTest : public GlTestContext {
protected:
  void SetUp() override {
    GlTestContext::SetUp();
    // A skip in the base class's SetUp leaves that function, not this one; without this check the
    // pass would be created with no context.
    if (IsSkipped()) return;
    auto made = render::UiPass::Create();
    // A fatal failure in SetUp keeps GoogleTest from running the test's body, so the tests can use
    // `pass` without checking it. TearDown still runs, and resetting an empty pointer does
    // nothing.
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
    // Each draw replaces the last target, so a reference returned by an earlier Draw dangles
    // afterwards. Copy the pixels or bytes before drawing again if two frames are to be compared.
    target = std::make_unique<OffscreenTarget>(screen);
    target->BindAndClear(background);
    pass->Draw(world, screen);
    target->Read();
    return *target;
  }

  // Laid out for 800 x 600, following width and height alike.
  GameObject& MakeCanvas() {
    // On a screen of 800 x 600 one canvas unit is one pixel, which lets tests at that size give
    // pixel positions straight from the widgets' numbers.
    GameObject& object = world.CreateObject("Canvas");
    engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
    canvas.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {800, 600};
    canvas.matchWidthOrHeight = 0.5f;
    return object;
  }
  // Anchors are fractions of the parent, and `size` is added to the span between them. With both
  // anchors at one point it is the widget's own size; with anchors 0 to 1 a size of 0 fills the
  // parent and -100 leaves it 100 units narrower.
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
  // "OK" at 60 px in the middle of the canvas; ExpectCentredOk checks it is drawn.
  static void AddCentredOk(GameObject& canvas) {
    engine::Text& label = Filling(canvas).AddComponent<engine::Text>();
    label.text = "OK";
    label.fontSize = 60;
  }
  // Returns the component so that a test can change its colour or fill between draws.
  static engine::Image& Paint(GameObject& object, Vec4 colour, const char* sprite = "") {
    engine::Image& image = object.AddComponent<engine::Image>();
    image.color = colour;
    image.sprite = sprite;
    return image;
  }

  // Compares red, green and blue but not alpha. Adding 0.5 before the conversion cuts off the
  // fraction rounds to nearest: 0.25 becomes 63.75, then 64.25, then 64. The bytes are widened to
  // int first, so a negative difference does not wrap around.
  static bool Same(u8vec4 got, Vec4 want, int tolerance = 2) {
    const glm::ivec4 expected(want * 255.0f + 0.5f);
    const glm::ivec4 delta = glm::abs(glm::ivec4(got) - expected);
    return delta.x <= tolerance && delta.y <= tolerance && delta.z <= tolerance;
  }
  // For failure messages; leaves alpha out, as Same does. std::to_string takes the bytes as ints,
  // so they print as numbers and not as characters.
  static std::string Show(u8vec4 c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) + ")";
  }

  // Members are built in this order and destroyed in reverse, so the log is there before the world
  // and outlives it.
  engine::LogCapture log;
  engine::World world;
  std::unique_ptr<render::UiPass> pass;
  std::unique_ptr<OffscreenTarget> target;
};

// Each pixel whose centre lies inside `rect` by more than half a pixel has `inside`, each one
// outside by more than that has `outside`; the pixels the edge crosses may be either.
void ExpectRectangle(const OffscreenTarget& image, const Rect& rect, Vec4 inside, Vec4 outside) {
  // Counts every wrong pixel but describes just the first three, so that a misplaced rectangle
  // does not flood the output with thousands of failures.
  int wrong = 0;
  for (int y = 0; y < image.size.y; ++y) {
    for (int x = 0; x < image.size.x; ++x) {
      // Pixel 10 covers 10 to 11, so its centre is 10.5. With a left edge at 10.3, pixel 11 (11.5)
      // must be inside, as it lies beyond 10.8, pixel 9 (9.5) must be outside, as it lies before
      // 9.8, and pixel 10 is left open.
      const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const bool in = centre.x > rect.min.x + 0.5f && centre.x < rect.max.x - 0.5f && centre.y > rect.min.y + 0.5f &&
                      centre.y < rect.max.y - 0.5f;
      const bool out = centre.x < rect.min.x - 0.5f || centre.x > rect.max.x + 0.5f || centre.y < rect.min.y - 0.5f ||
                       centre.y > rect.max.y + 0.5f;
      const glm::ivec4 got(image.Pixel(x, y));
      const Vec4 want = in ? inside : outside;
      // All four channels count here, alpha too, unlike in Same; the tolerance is 2 of 255.
      if ((in || out) && glm::any(glm::greaterThan(glm::abs(got - glm::ivec4(want * 255.0f + 0.5f)), glm::ivec4(2)))) {
        if (++wrong <= 3) ADD_FAILURE() << "pixel " << x << ", " << y << (in ? " inside" : " outside");
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// One widget hangs from a corner and the other stretches with the width, so a mistake in
// anchoring, stretching or scaling moves at least one of them.
TEST_F(UiPassTest, AnImageFillsTheRectangleTheEventSystemHitsAtAnyWindowSize) {
  GameObject& canvas = MakeCanvas();
  GameObject& corner = MakeWidget(canvas, {1, 1}, {1, 1}, {1, 1}, {-40, -30}, {300, 120});  // top right
  Paint(corner, kRed);
  GameObject& strip = MakeWidget(canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-100, 60});  // stretched along the bottom
  Paint(strip, kBlue);
  engine::EventSystem events{world};
  // The canvas's own 4:3 shape at half size, then a wide window and a tall one, where the width
  // and height ratios disagree.
  for (ivec2 screen : {ivec2{400, 300}, ivec2{512, 160}, ivec2{180, 420}}) {
    for (GameObject* widget : {&corner, &strip}) {
      SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y) +
                   (widget == &corner ? " corner" : " strip"));
      // One widget at a time: the other's pixels would count as wrong in ExpectRectangle, and it
      // might take the hits.
      corner.SetActive(widget == &corner);
      strip.SetActive(widget == &strip);
      const Rect rect = widget->GetComponent<engine::RectTransform>()->ScreenRect(Vec2(screen));
      ExpectRectangle(Draw(screen), rect, widget->GetComponent<engine::Image>()->color, kBlack);
      // Hit where it is drawn: just inside its drawn corners, and not just outside.
      events.SetScreenSize(Vec2(screen));
      // Points 0.75 pixel from a corner lie just past the half-pixel band that ExpectRectangle
      // leaves open on each side of an edge, so the drawn and the hit rectangle are held to nearly
      // the same limits.
      EXPECT_EQ(events.Raycast(rect.max - Vec2(0.75f)), widget);
      EXPECT_EQ(events.Raycast(rect.min + Vec2(0.75f)), widget);
      EXPECT_NE(events.Raycast(rect.max + Vec2(0.75f)), widget);
      EXPECT_NE(events.Raycast(rect.min - Vec2(0.75f)), widget);
    }
  }
}

TEST_F(UiPassTest, AFillAmountShowsItsShareOfTheImage) {
  using engine::FillMethod;
  // The points have y running upwards, so {0.7f, 0.7f} is in the top right quarter. A clockwise
  // quarter turn from the top covers just that one.
  struct Case {
    const char* what;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<Vec2> shown;  // points as fractions of the image
    std::vector<Vec2> hidden;
  };
  GameObject& canvas = MakeCanvas();
  // The image fills the canvas, so a fraction of the image is the same fraction of the screen.
  engine::Image& image = Paint(Filling(canvas), kRed);
  for (const Case& c : std::vector<Case>{
           {"horizontal from the left",
            FillMethod::Horizontal,
            0,
            true,
            0.25f,
            {{0.05f, 0.5f}, {0.2f, 0.9f}},
            {{0.3f, 0.5f}, {0.95f, 0.1f}}},
           {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, {{0.8f, 0.5f}}, {{0.7f, 0.5f}}},
           {"vertical from the top", FillMethod::Vertical, 1, true, 0.5f, {{0.5f, 0.6f}}, {{0.5f, 0.4f}}},
           {"radial a quarter clockwise from the top",
            FillMethod::Radial360,
            2,
            true,
            0.25f,
            {{0.7f, 0.7f}},
            {{0.3f, 0.7f}, {0.7f, 0.3f}, {0.3f, 0.3f}}},
           {"radial half anticlockwise from the bottom",
            FillMethod::Radial360,
            0,
            false,
            0.5f,
            {{0.7f, 0.3f}, {0.7f, 0.7f}},
            {{0.3f, 0.3f}, {0.3f, 0.7f}}},
           {"radial three quarters clockwise from the left",
            FillMethod::Radial360,
            3,
            true,
            0.75f,
            {{0.3f, 0.7f}, {0.7f, 0.7f}, {0.7f, 0.3f}},
            {{0.3f, 0.3f}}},
           {"radial corner half clockwise", FillMethod::Radial90, 0, true, 0.5f, {{0.2f, 0.8f}}, {{0.8f, 0.2f}}},
           {"radial edge half anticlockwise", FillMethod::Radial180, 0, false, 0.5f, {{0.9f, 0.4f}}, {{0.1f, 0.4f}}},
           {"nothing", FillMethod::Radial360, 0, true, 0.0f, {}, {{0.5f, 0.5f}, {0.1f, 0.1f}}},
       }) {
    SCOPED_TRACE(c.what);
    // The one image serves all cases, so each case sets all four fill fields and nothing carries
    // over from the case before.
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    const ivec2 screen{200, 160};
    Draw(screen);
    // Turns a fraction into a pixel: with 200 columns a quarter fill from the left ends at column
    // 50, so 0.2 (column 40) is red and 0.3 (column 60) is black. Fractions must stay below 1,
    // since 1 would be one past the last pixel.
    auto at = [&](Vec2 f) { return target->Pixel(static_cast<int>(f.x * screen.x), static_cast<int>(f.y * screen.y)); };
    for (Vec2 f : c.shown) EXPECT_TRUE(Same(at(f), kRed)) << f.x << ", " << f.y << ": " << Show(at(f));
    for (Vec2 f : c.hidden) EXPECT_TRUE(Same(at(f), kBlack)) << f.x << ", " << f.y << ": " << Show(at(f));
  }
}

TEST_F(UiPassTest, CanvasGroupsFadeEverythingBelowThem) {
  GameObject& canvas = MakeCanvas();
  GameObject& panel = Filling(canvas);
  engine::CanvasGroup& outer = panel.AddComponent<engine::CanvasGroup>();
  GameObject& inner = Filling(panel);
  engine::CanvasGroup& group = inner.AddComponent<engine::CanvasGroup>();
  engine::Image& image = Paint(Filling(inner), kRed);
  struct Case {
    float outer, inner, colourAlpha;
    Vec4 want;
  };
  for (const Case& c : std::vector<Case>{{1.0f, 0.5f, 1.0f, {0.5f, 0, 0.5f, 1}},
                                         {0.5f, 0.5f, 1.0f, {0.25f, 0, 0.75f, 1}},
                                         {0.5f, 1.0f, 0.5f, {0.25f, 0, 0.75f, 1}},
                                         {0.0f, 1.0f, 1.0f, kBlue}}) {
    outer.alpha = c.outer;
    group.alpha = c.inner;
    image.color.w = c.colourAlpha;
    // A blue background shows the backdrop's share as well as the image's; over black, a wrong
    // blend of the background would go unnoticed.
    Draw({64, 64}, kBlue);
    EXPECT_TRUE(Same(target->Pixel(32, 32), c.want, 3))
        << c.outer << " x " << c.inner << " x " << c.colourAlpha << ": " << Show(target->Pixel(32, 32));
  }
}

TEST_F(UiPassTest, APressedControlAndADisabledOneEachLookTheirOwn) {
  GameObject& canvas = MakeCanvas();
  engine::Button* buttons[3] = {};
  for (int i = 0; i < 3; ++i) {
    // The buttons start at x = 20, 270 and 520 and are 200 wide, from y = 200 to 400. Their
    // middles are therefore at x = 120, 370 and 620, y = 300, which is what `middle` reads, well
    // away from the sprite's rounded corners.
    GameObject& object =
        MakeWidget(canvas, {0, 0}, {0, 0}, {0, 0}, {20.0f + 250.0f * static_cast<float>(i), 200}, {200, 200});
    Paint(object, {0.9f, 0.9f, 0.9f, 1}, "RoundedRect");
    buttons[i] = &object.AddComponent<engine::Button>();
  }
  engine::EventSystem events{world};
  buttons[2]->interactable = false;
  // Asserted, because the comparison of looks below means nothing if the press was not taken.
  ASSERT_TRUE(events.Press(*buttons[1]));
  const OffscreenTarget& image = Draw({800, 600});
  auto middle = [&](int i) { return image.Pixel(120 + 250 * i, 300); };
  // Copied as values: `image` refers to the target that the second Draw below replaces, so neither
  // it nor `middle` may be used after that.
  const u8vec4 normal = middle(0), pressed = middle(1), disabled = middle(2);
  EXPECT_TRUE(Same(normal, {0.9f, 0.9f, 0.9f, 1})) << Show(normal);
  EXPECT_TRUE(Same(pressed, Vec4(0.9f, 0.9f, 0.9f, 1) * render::UiPass::kPressedTint)) << Show(pressed);
  // Over black, a colour with alpha w comes out as the colour times w, hence the second
  // multiplication by dimmed.w. That also scales the alpha, which Same ignores.
  const Vec4 dimmed = Vec4(0.9f, 0.9f, 0.9f, 1) * render::UiPass::kDisabledTint;  // seen over black
  EXPECT_TRUE(Same(disabled, dimmed * dimmed.w)) << Show(disabled);
  EXPECT_NE(pressed, disabled);
  // After the release the middle button (x = 370) must match the untouched one exactly, with no
  // trace of the pressed tint.
  events.Release(*buttons[1]);
  Draw({800, 600});
  EXPECT_EQ(target->Pixel(370, 300), normal);
}

// The lit pixels' bounds within the image.
Rect LitBounds(const OffscreenTarget& image) {
  // Starts inside out, so the first lit pixel sets both corners. If no pixel is lit it stays that
  // way: the size is negative and fails the size checks, and a max.x of -1e9 tells that nothing
  // was drawn.
  Rect lit{Vec2(1e9f), Vec2(-1e9f)};
  for (int y = 0; y < image.size.y; ++y) {
    for (int x = 0; x < image.size.x; ++x) {
      // Looks at red alone, at half strength: white text counts, faint edge pixels and pure blue
      // do not.
      if (image.Pixel(x, y).x < 128) continue;
      lit.min = glm::min(lit.min, Vec2(x, y));
      // The upper corner is the pixel's far edge, so a single lit pixel at 5 spans 5 to 6 and is
      // one wide, in the same terms as ScreenRect.
      lit.max = glm::max(lit.max, Vec2(x + 1, y + 1));
    }
  }
  return lit;
}

void ExpectCentredOk(const Rect& lit) {
  // The least sizes rule out an empty picture or a stray speck. The expected centre, 128, is half
  // of a 256-pixel screen, so callers must draw at that width.
  EXPECT_GT(lit.Size().x, 50.0f);
  EXPECT_GT(lit.Size().y, 30.0f);
  EXPECT_NEAR(lit.Center().x, 128.0f, 4.0f);
}

// Every printable ASCII character.
std::string Printable() {
  // Runs from 33 to 126, 94 characters, leaving out the space, which has no ink. The loop ends
  // with c at 127, which still fits a signed char.
  std::string everything;
  for (char c = '!'; c <= '~'; ++c) everything += c;
  return everything;
}

TEST_F(UiPassTest, TextDrawsInsideItsRectangleWhereItsAlignmentPutsIt) {
  GameObject& canvas = MakeCanvas();
  GameObject& box = MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 200});
  engine::Text& text = box.AddComponent<engine::Text>();
  text.text = "KESTREL 42";
  text.fontSize = 40;
  const ivec2 screen{800, 600};
  // The box is 600 x 200 in the middle of 800 x 600, so it spans 100 to 700 across and 200 to 400
  // up.
  const Rect rect = box.GetComponent<engine::RectTransform>()->ScreenRect(Vec2(screen));
  struct Case {
    engine::TextAnchor alignment;
    int column, row;  // 0 low, 1 middle, 2 high
  };
  for (const Case& c : std::vector<Case>{{engine::TextAnchor::UpperLeft, 0, 2},
                                         {engine::TextAnchor::MiddleCenter, 1, 1},
                                         {engine::TextAnchor::LowerRight, 2, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    text.alignment = c.alignment;
    const Rect lit = LitBounds(Draw(screen));
    // Asserted before the positions are compared, since the inside-out bounds of an empty picture
    // would pass the four checks that follow.
    ASSERT_GT(lit.Size().x, 150.0f);  // a line of ten capitals and digits at 40 px
    ASSERT_GT(lit.Size().y, 20.0f);
    EXPECT_GE(lit.min.x, rect.min.x);
    EXPECT_LE(lit.max.x, rect.max.x);
    EXPECT_GE(lit.min.y, rect.min.y);
    EXPECT_LE(lit.max.y, rect.max.y);
    const float slack = 12.0f;  // the font's side bearings and the room below its baseline
    const float left = lit.min.x - rect.min.x, right = rect.max.x - lit.max.x;
    const float below = lit.min.y - rect.min.y, above = rect.max.y - lit.max.y;
    // An aligned side must be within the slack of its edge. Centred text may have side gaps that
    // differ by less than 6, which puts its middle less than 3 pixels off.
    EXPECT_TRUE(c.column == 0   ? left < slack
                : c.column == 2 ? right < slack
                                : std::abs(left - right) < 6.0f)
        << left << " left, " << right << " right";
    // The middle row gets the wider slack: these capitals and digits do not reach below the
    // baseline, so the room kept there stays dark and the lit part sits off centre.
    EXPECT_TRUE(c.row == 0   ? below < slack
                : c.row == 2 ? above < slack
                             : std::abs(below - above) < slack)
        << below << " below, " << above << " above";
  }
  // A narrow rectangle wraps the words onto two lines.
  box.GetComponent<engine::RectTransform>()->sizeDelta = {300, 200};
  // One line at 40 px cannot light more than 60 rows, so a greater height shows the second word
  // went to its own line.
  text.text = "KESTREL KESTREL";
  text.alignment = engine::TextAnchor::MiddleCenter;
  const Rect wrapped = LitBounds(Draw(screen));
  EXPECT_LE(wrapped.Size().x, 300.0f);
  EXPECT_GT(wrapped.Size().y, 60.0f);
}

TEST_F(UiPassTest, ATextAndAnImageScaleWithTheirObject) {
  GameObject& canvas = MakeCanvas();
  GameObject& panel = MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 200});
  GameObject& box = Filling(panel);
  engine::Text& text = box.AddComponent<engine::Text>();
  text.text = "KESTREL 42";
  text.fontSize = 40;
  const ivec2 screen{800, 600};
  const Rect atRest = LitBounds(Draw(screen));
  // The uneven scales show that width and height follow their own factor, not a shared one.
  for (const Vec2 scale : {Vec2{0.5f, 0.5f}, Vec2{1.0f, 0.5f}, Vec2{0.5f, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << scale.x << " x " << scale.y);
    panel.transform().SetLocalScale({scale, 1.0f});  // the text's parent: it scales with it
    const Rect lit = LitBounds(Draw(screen));
    EXPECT_NEAR(lit.Size().x, atRest.Size().x * scale.x, 4.0f);
    EXPECT_NEAR(lit.Size().y, atRest.Size().y * scale.y, 3.0f);
    EXPECT_NEAR(lit.Center().x, atRest.Center().x, 3.0f) << "around the pivot in the middle";
  }
  // An image scaled to nothing draws nothing.
  panel.transform().SetLocalScale({0.0f, 1.0f, 1.0f});
  box.AddComponent<engine::Image>();
  // The untouched starting value of LitBounds: not one pixel was lit, by the image or by the text
  // beside it.
  EXPECT_EQ(LitBounds(Draw(screen)).max.x, -1e9f);
}

// The bytes that differ by more than a rounding step.
long Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  // Counts bytes, not pixels, so a pixel that changes in several channels counts several times.
  // The subtraction is done in int and may go negative; bytes past the end of the shorter image
  // are not compared.
  long count = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) count += std::abs(a[i] - b[i]) > 8 ? 1 : 0;
  return count;
}

TEST_F(UiPassTest, ARawImageScrollsItsStripAndUnknownNamesShowThePlainColour) {
  GameObject& canvas = MakeCanvas();
  engine::RawImage& strip = Filling(canvas).AddComponent<engine::RawImage>();
  strip.texture = "CompassStrip";
  // Shows a quarter of the strip's width; moving x scrolls that window along the strip.
  strip.uvRect = {0.0f, 0.0f, 0.25f, 1.0f};
  // Copied, because the next Draw replaces the target that holds these bytes.
  const std::vector<std::uint8_t> north = Draw({400, 64}).Read();
  EXPECT_GT(std::count(north.begin(), north.end(), 255), 400);  // ticks and letters in white
  strip.uvRect.x = 0.5f;                                        // south
  EXPECT_GT(Differing(Draw({400, 64}).Read(), north), 500);
  strip.uvRect.x = 1.0f;  // round again: repeats
  // A window starting at 1 must look like the one starting at 0; a few bytes may differ from
  // rounding in the texture coordinates.
  EXPECT_LT(Differing(Draw({400, 64}).Read(), north), 20);
  // No warning so far, so the two counted below come from the two unknown names.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

  strip.texture = "NoSuchStrip";
  strip.color = kRed;
  engine::Image& image = Paint(Filling(canvas), kBlue, "NoSuchSprite");
  // The blue image lies over the red strip and is cut to its left half: of 400 columns, 100 is
  // blue and 300 shows the strip.
  image.fillAmount = 0.5f;
  // Two frames use the same unknown names, so a warning given per frame would count 4, not 2.
  Draw({400, 64});
  Draw({400, 64});
  EXPECT_TRUE(Same(target->Pixel(100, 32), kBlue)) << Show(target->Pixel(100, 32));
  EXPECT_TRUE(Same(target->Pixel(300, 32), kRed)) << Show(target->Pixel(300, 32));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);  // once each
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no texture called 'NoSuchStrip'"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no sprite called 'NoSuchSprite'"));
}

TEST_F(UiPassTest, AnAtlasFullAtItsFirstSizeGrowsAndTheFrameShowsEverything) {
  GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();  // a pixel a unit
  // Off screen, packed first: more glyph area than the first size holds, less than the largest.
  GameObject& offScreen = MakeWidget(canvas, {0, 0}, {0, 0}, {0, 0}, {1000, 1000}, {2000, 2000});
  engine::Text& big = offScreen.AddComponent<engine::Text>();
  big.text = Printable();
  big.fontSize = 160;
  AddCentredOk(canvas);  // packed last, so it finds no room unless the atlas grew
  // The big text lies outside the 256 x 256 screen, so the lit bounds are those of the small label
  // alone.
  ExpectCentredOk(LitBounds(Draw({256, 256})));
  // The message that the next test expects must be absent here: the room came from growing, not
  // from packing again.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "interface atlas: full"));
}

TEST_F(UiPassTest, AFullAtlasIsPackedAgainWithWhatTheFrameShows) {
  GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();  // a pixel a unit
  std::vector<GameObject*> huge;
  // Three different sizes, so that glyphs cannot be shared between the texts: 3 x 94 characters to
  // pack.
  for (int pixels : {256, 250, 244}) {  // more glyph area than the atlas holds
    GameObject& box = Filling(canvas);
    engine::Text& text = box.AddComponent<engine::Text>();
    text.text = Printable();
    text.fontSize = pixels;
    huge.push_back(&box);
  }
  // This frame is there to fill the atlas; its picture is not checked, since not all of its text
  // can fit.
  Draw({256, 256});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "interface atlas: full"));

  // With the huge texts hidden, the next frame needs just the two letters. They find room if the
  // glyphs no longer shown have given up theirs.
  for (GameObject* box : huge) box->SetActive(false);
  AddCentredOk(canvas);
  ExpectCentredOk(LitBounds(Draw({256, 256})));
}

// The drone HUD at a phone's and a desktop's aspect: every part drawn, in three calls (the atlas,
// the compass strip's texture, the atlas again). With KESTREL_UI_PREVIEW set to a folder, the pictures are
// written there as hud_<width>x<height>.png to look at.
TEST_F(UiPassTest, TheDroneHudDrawsInThreeCallsAtAnyAspect) {
  const HudCanvas hud = BuildHudCanvas(world);
  // Guards the count of draw calls below, which would say little about a HUD that had lost most of
  // its widgets.
  EXPECT_GE(hud.widgets, 55);
  constexpr Vec4 kGround{0.36f, 0.40f, 0.30f, 1.0f};
  for (ivec2 screen : {ivec2{1280, 720}, ivec2{1170, 540}, ivec2{1024, 768}}) {
    SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
    Draw(screen, kGround);
    // Batches break where the texture changes, so a widget with a texture of its own placed
    // between atlas widgets raises this number, as would drawing the strip in more than one place.
    EXPECT_EQ(pass->LastDrawCalls(), 3);
    // The crosshair's arm right of the centre is white; its gap at the centre's side is ground.
    const ivec2 centre = screen / 2;
    // Turns canvas units into pixels: at a factor of 1.5 the point 45 units right of the centre is
    // 67 pixels away, the fraction being cut off.
    const float scale = hud.canvas->GetComponent<engine::Canvas>()->ScaleFactor(Vec2(screen));
    EXPECT_TRUE(Same(target->Pixel(centre.x + static_cast<int>(45 * scale), centre.y), {1, 1, 1, 1}, 40))
        << Show(target->Pixel(centre.x + static_cast<int>(45 * scale), centre.y));
    EXPECT_TRUE(Same(target->Pixel(centre.x + static_cast<int>(12 * scale), centre.y), kGround, 40));
    for (const engine::Button* weapon : hud.weapons) {
      // Each weapon button must stay between the screen's left and right edges at each aspect, and
      // a pixel just above the middle of its lower edge must differ from the ground, which shows
      // that it was drawn.
      const Rect rect = weapon->gameObject().GetComponent<engine::RectTransform>()->ScreenRect(Vec2(screen));
      EXPECT_GT(rect.min.x, 0.0f);
      EXPECT_LT(rect.max.x, static_cast<float>(screen.x));
      EXPECT_FALSE(
          Same(target->Pixel(static_cast<int>(rect.Center().x), static_cast<int>(rect.min.y) + 4), kGround, 4));
    }
    // getenv gives null when the variable is unset, and then no picture is written.
    if (const char* folder = std::getenv("KESTREL_UI_PREVIEW")) {
      const std::string path =
          std::string(folder) + "/hud_" + std::to_string(screen.x) + "x" + std::to_string(screen.y) + ".png";
      const engine::Status saved = render::WritePng(path, screen, target->Read());
      EXPECT_TRUE(saved.Ok()) << saved.detail;
    }
  }
}

}  // namespace
