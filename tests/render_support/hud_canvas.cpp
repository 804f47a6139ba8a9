/*
 * Builds the whole widget tree in one pass and fills it with fixed sample values, so each build
 * gives the same picture. A small builder creates the objects, places them by anchor and counts
 * them, while the main function adds pictures, labels, buttons and sliders on top. The world owns
 * the objects; the returned struct holds bare pointers into it and is good only while they live.
 * Bars come in two kinds: images cut by a fill amount, and sliders that are handed the rectangle
 * of their fill.
 */
#include "tests/render_support/hud_canvas.h"

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;
using engine::Vec4;

constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kPanel{0.04f, 0.06f, 0.08f, 0.55f};
constexpr Vec4 kAmber{1.0f, 0.76f, 0.22f, 1.0f};
constexpr Vec4 kEnemy{1.0f, 0.32f, 0.26f, 1.0f};
constexpr Vec4 kHealth{0.36f, 0.9f, 0.45f, 1.0f};
constexpr Vec4 kDim{1.0f, 1.0f, 1.0f, 0.35f};

// Holds a reference to the struct being filled, so it must not outlive that struct. Widget is the
// base of the others: Inside calls it and Label calls Inside.
struct Builder {
  HudCanvas& hud;

  // A widget anchored at `anchor` of its parent, its pivot there too, `at` from it.
  GameObject& Widget(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size) {
    GameObject& object = parent.CreateChild(name);
    engine::RectTransform& rect = object.AddComponent<engine::RectTransform>();
    // With anchor and pivot at the same point, the offset runs from a corner of the parent to the
    // same corner of the widget. The pause button, at {1, 1} with {-36, -30}, has its top right
    // corner 36 left of and 30 below the screen's.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    // Inside and Label come through here too, so a label counts as one more widget. The root is
    // created directly in the world and stays out of the count.
    ++hud.widgets;
    return object;
  }
  // A widget filling its parent less `inset` on each side.
  GameObject& Inside(GameObject& parent, const std::string& name, float inset) {
    // Once the anchors are spread to the parent's corners, sizeDelta is the difference from the
    // parent's size. An inset of 3 in the 416 x 24 health bar gives -6 each way, hence 410 x 18,
    // centred by the pivot left at the middle.
    GameObject& object = Widget(parent, name, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset});
    engine::RectTransform* rect = object.GetComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    return object;
  }
  // Adds an image without looking for one already there, so a frame over a panel goes on a child
  // object. The reference returned lets the caller set the fill.
  static engine::Image& Picture(GameObject& object, const char* sprite, Vec4 colour) {
    engine::Image& image = object.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = colour;
    return image;
  }
  GameObject& Label(GameObject& parent, const std::string& text, int size, Vec4 colour, TextAnchor alignment,
                    float inset = 0.0f) {
    GameObject& object = Inside(parent, "Label", inset);
    engine::Text& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = colour;
    label.alignment = alignment;
    // A label covers its whole parent, often a button, and must not take the pointer in its place.
    label.raycastTarget = false;
    return object;
  }
};

}  // namespace

HudCanvas BuildHudCanvas(engine::World& world) {
  HudCanvas hud;
  Builder b{hud};
  GameObject& root = world.CreateObject("HUD");
  engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
  canvas.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
  canvas.referenceResolution = {1920, 1080};
  canvas.matchWidthOrHeight = 0.5f;
  hud.canvas = &root;

  // Centre: crosshair and the lock brackets on a target beside it, enemy markers and edge arrows.
  Builder::Picture(b.Widget(root, "Crosshair", {0.5f, 0.5f}, {0, 0}, {120, 120}), "Crosshair", kWhite);
  Builder::Picture(b.Widget(root, "LockMarker", {0.5f, 0.5f}, {230, 90}, {150, 150}), "Brackets", kEnemy);
  // The first position is that of the lock brackets, so the two share a target; each diamond sits
  // 62 above its target's centre.
  for (Vec2 at : {Vec2{230, 90}, Vec2{-380, -160}, Vec2{520, -300}}) {
    Builder::Picture(b.Widget(root, "EnemyMarker", {0.5f, 0.5f}, at + Vec2{0, 62}, {30, 30}), "Diamond", kEnemy);
  }
  // Anchored to the middle of the left and right edges, the arrows keep 24 from them whatever the
  // screen's width.
  Builder::Picture(b.Widget(root, "EdgeArrowLeft", {0.0f, 0.5f}, {24, 120}, {40, 54}), "ArrowLeft", kEnemy);
  Builder::Picture(b.Widget(root, "EdgeArrowRight", {1.0f, 0.5f}, {-24, -60}, {40, 54}), "ArrowRight", kEnemy);

  // Top centre: the compass strip on a dark band, a notch at the heading, the wave below.
  GameObject& compass = b.Widget(root, "Compass", {0.5f, 1.0f}, {0, -24}, {640, 70});
  Builder::Picture(compass, "RoundedRect", kPanel);
  GameObject& strip = b.Inside(compass, "Strip", 6);
  engine::RawImage& tape = strip.AddComponent<engine::RawImage>();
  tape.texture = "CompassStrip";
  // The window is a third of the strip, centred on 45 / 360 = 0.125. It starts at -0.042, so it
  // shows -15 to 105 degrees and reaches past the strip's left end.
  tape.uvRect = {45.0f / 360.0f - 1.0f / 6.0f, 0.0f, 1.0f / 3.0f, 1.0f};  // 120 degrees round the heading
  Builder::Picture(b.Widget(compass, "Notch", {0.5f, 0.0f}, {0, -16}, {22, 14}), "ArrowUp", kAmber);
  // The column is spaced by hand, measured from the top of the screen: the band ends at 94, the
  // notch at 110, the heading takes 124 to 160 and the wave starts at 162. Moving one means moving
  // those below it.
  GameObject& heading = b.Widget(root, "Heading", {0.5f, 1.0f}, {0, -124}, {140, 36});
  b.Label(heading, "045°", 28, kAmber, TextAnchor::MiddleCenter);
  GameObject& wave = b.Widget(root, "Wave", {0.5f, 1.0f}, {0, -162}, {300, 32});
  b.Label(wave, "WAVE 2 / 4", 24, kWhite, TextAnchor::MiddleCenter);

  // Top left: health bar and number, kills.
  GameObject& status = b.Widget(root, "Status", {0.0f, 1.0f}, {36, -30}, {460, 130});
  Builder::Picture(status, "RoundedRect", kPanel);
  GameObject& healthText = b.Widget(status, "HealthLabel", {0.0f, 1.0f}, {22, -14}, {200, 34});
  // Adds to the alpha only: 0.35 + 0.4 = 0.75, brighter than the dim frames.
  b.Label(healthText, "ARMOUR", 24, kDim + Vec4{0, 0, 0, 0.4f}, TextAnchor::MiddleLeft);
  GameObject& healthNumber = b.Widget(status, "HealthNumber", {1.0f, 1.0f}, {-22, -12}, {160, 38});
  b.Label(healthNumber, "72", 34, kHealth, TextAnchor::MiddleRight);
  // 416 is the panel's 460 less 22 on both sides. The bar ends 80 below the panel's top, just
  // where the kills line begins (130 - 10 - 40).
  GameObject& bar = b.Widget(status, "HealthBar", {0.0f, 1.0f}, {22, -56}, {416, 24});
  Builder::Picture(bar, "RoundedRect", {0, 0, 0, 0.5f});
  engine::Image& fill = Builder::Picture(b.Inside(bar, "Fill", 3), "RoundedRect", kHealth);
  // Matches the number 72 above by hand; nothing links the two.
  fill.fillAmount = 0.72f;
  GameObject& kills = b.Widget(status, "Kills", {0.0f, 0.0f}, {22, 10}, {416, 40});
  b.Label(kills, "KILLS  3 / 12", 24, kWhite, TextAnchor::MiddleLeft);

  // Top right: thermal view and pause.
  GameObject& thermal = b.Widget(root, "Thermal", {1.0f, 1.0f}, {-140, -30}, {200, 84});
  Builder::Picture(thermal, "RoundedRect", kPanel);
  thermal.AddComponent<engine::Button>();
  Builder::Picture(b.Inside(thermal, "Frame", 0), "RoundedFrame", kDim);
  b.Label(thermal, "THERMAL", 26, kWhite, TextAnchor::MiddleCenter);
  GameObject& pause = b.Widget(root, "Pause", {1.0f, 1.0f}, {-36, -30}, {84, 84});
  Builder::Picture(pause, "RoundedRect", kPanel);
  pause.AddComponent<engine::Button>();
  // Two bars 12 wide with centres 24 apart, which leaves a gap of 12 between them.
  for (float x : {-12.0f, 12.0f}) Builder::Picture(b.Widget(pause, "Bar", {0.5f, 0.5f}, {x, 0}, {12, 36}), "", kWhite);

  // Bottom right: three weapons, their ammunition and reloads, the heat bar and shoot button.
  const char* names[] = {"GUN", "MSL", "HMS"};
  // Read by the same index as the names, and as long as the `weapons` array. The bar fractions are
  // set apart from the ammunition texts, not worked out from them.
  const char* ammo[] = {"480", "6", "2"};
  const float left[] = {0.82f, 0.5f, 0.15f};
  for (int i = 0; i < 3; ++i) {
    GameObject& weapon =
        b.Widget(root, std::string("Weapon") + names[i], {1.0f, 0.0f}, {-350.0f - (2 - i) * 165.0f, 40}, {150, 150});
    // The first weapon is the highlighted one: warm panel here, amber frame, name, icon and bar
    // below.
    Builder::Picture(weapon, "RoundedRect", i == 0 ? Vec4{0.18f, 0.14f, 0.05f, 0.8f} : kPanel);
    hud.weapons[i] = &weapon.AddComponent<engine::Button>();
    Builder::Picture(b.Inside(weapon, "Frame", 0), "RoundedFrame", i == 0 ? kAmber : kDim);
    GameObject& title = b.Widget(weapon, "Name", {0.5f, 1.0f}, {0, -16}, {140, 40});
    b.Label(title, names[i], 30, i == 0 ? kAmber : kWhite, TextAnchor::MiddleCenter);
    Builder::Picture(b.Widget(weapon, "Icon", {0.5f, 0.5f}, {-28, -8}, {40, 40}), i == 0 ? "Bullets" : "Missile",
                     i == 0 ? kAmber : kWhite);
    GameObject& count = b.Widget(weapon, "Ammo", {0.5f, 0.5f}, {28, -8}, {70, 36});
    b.Label(count, ammo[i], 26, kWhite, TextAnchor::MiddleLeft);
    GameObject& ammoBar = b.Widget(weapon, "AmmoBar", {0.5f, 0.0f}, {0, 18}, {118, 12});
    Builder::Picture(ammoBar, "RoundedRect", {0, 0, 0, 0.5f});
    Builder::Picture(b.Inside(ammoBar, "Fill", 2), "RoundedRect", i == 0 ? kAmber : kWhite).fillAmount = left[i];
  }
  // Hangs on the third weapon through its button, so it has to come after the loop that sets the
  // pointers.
  GameObject& reload = b.Widget(hud.weapons[2]->gameObject(), "Reload", {1.0f, 1.0f}, {-10, -10}, {26, 26});
  Builder::Picture(reload, "Ring", {0, 0, 0, 0.45f});
  // Covers the dark ring exactly; the 0.38 not filled lets that ring show through.
  engine::Image& ring = Builder::Picture(b.Inside(reload, "Progress", 0), "Ring", kAmber);
  ring.fillMethod = engine::FillMethod::Radial360;
  ring.fillOrigin = 2;
  ring.fillAmount = 0.62f;

  GameObject& heat = b.Widget(root, "Heat", {1.0f, 0.0f}, {-300, 40}, {22, 220});
  Builder::Picture(heat, "RoundedRect", {0, 0, 0, 0.5f});
  engine::Slider& heatSlider = heat.AddComponent<engine::Slider>();
  heatSlider.direction = engine::SliderDirection::BottomToTop;
  // The heat bar only shows a value, so the player cannot drag it.
  heatSlider.interactable = false;
  GameObject& heatFill = b.Inside(heat, "Fill", 3);
  Builder::Picture(heatFill, "RoundedRect", {1.0f, 0.45f, 0.2f, 1.0f});
  // The slider works on the fill's rectangle, where the health and ammunition bars cut the image
  // with fillAmount.
  heatSlider.fillRect = heatFill.GetComponent<engine::RectTransform>();
  heatSlider.SetValue(0.4f);

  GameObject& shoot = b.Widget(root, "Shoot", {1.0f, 0.0f}, {-40, 40}, {230, 230});
  Builder::Picture(shoot, "Circle", {0.85f, 0.22f, 0.18f, 0.85f});
  hud.shoot = &shoot.AddComponent<engine::Button>();
  Builder::Picture(b.Inside(shoot, "Rim", 10), "Ring", {1, 1, 1, 0.6f});
  b.Label(shoot, "FIRE", 44, kWhite, TextAnchor::MiddleCenter);

  // Bottom left: zoom slider with a handle.
  GameObject& zoom = b.Widget(root, "Zoom", {0.0f, 0.0f}, {48, 60}, {320, 16});
  Builder::Picture(zoom, "RoundedRect", {0, 0, 0, 0.5f});
  engine::Slider& zoomSlider = zoom.AddComponent<engine::Slider>();
  GameObject& zoomFill = b.Inside(zoom, "Fill", 3);
  Builder::Picture(zoomFill, "RoundedRect", kWhite);
  // At 40 high on a track of 16, the handle stands out 12 above and below it.
  GameObject& handle = b.Widget(zoom, "Handle", {0.5f, 0.5f}, {0, 0}, {40, 40});
  Builder::Picture(handle, "Circle", kWhite);
  zoomSlider.fillRect = zoomFill.GetComponent<engine::RectTransform>();
  zoomSlider.handleRect = handle.GetComponent<engine::RectTransform>();
  zoomSlider.SetValue(0.35f);
  GameObject& zoomLabel = b.Widget(root, "ZoomLabel", {0.0f, 0.0f}, {48, 86}, {320, 32});
  // Fixed text: it does not follow the slider's value.
  b.Label(zoomLabel, "ZOOM 2.4×", 22, kWhite, TextAnchor::MiddleLeft);
  return hud;
}
