/*
 * Places a warning widget towards the nearest enemy rocket, or hides it when there is none. Each
 * LateUpdate gathers the tagged rockets, picks the one closest to the main camera, projects it to
 * the screen and converts the result to canvas units clamped inside the edge.
 */
#include "game/player/incoming_rocket_warning.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/core/script_localization.h"

namespace game {

void IncomingRocketWarning::Start() {
  graphic = gameObject().GetComponent<engine::Graphic>();
  Show(false);
}

void IncomingRocketWarning::Show(bool shown) {
  if (engine::Graphic* shownGraphic = graphic.Get()) shownGraphic->enabled(shown);
}

// Runs after the frame's Update calls, so movement made there is already included.
void IncomingRocketWarning::LateUpdate() {
  rockets.clear();
  gameObject().world().FindGameObjectsWithTag(ScriptLocalization::EnemyRocketTag, rockets);
  if (rockets.empty()) {  // most frames: nothing more to look up
    Show(false);
    return;
  }
  const engine::Camera* camera = engine::Camera::main();
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
  if (camera == nullptr || rect == nullptr || canvas == nullptr) {
    Show(false);
    return;
  }
  const engine::Vec3 eye = camera->transform().Position();
  const auto nearest = std::min_element(rockets.begin(), rockets.end(), [&](const auto* a, const auto* b) {
    return engine::Length(a->transform().Position() - eye) < engine::Length(b->transform().Position() - eye);
  });
  const engine::Vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  // Pixels divided by this scale give canvas units, the unit of anchoredPosition and EdgeMargin.
  const float scale = canvas->ScaleFactor(screen);
  engine::Vec3 point = camera->WorldToScreenPoint((*nearest)->transform().Position());
  // Measured from the screen centre, so that negating it points to the opposite side.
  engine::Vec2 offset = engine::Vec2{point.x, point.y} - screen * 0.5f;
  // Behind the camera the projection mirrors: the rocket lies the other way.
  if (point.z < 0.0f) offset = -offset;
  // A 1920 x 1080 screen at scale 2 with margin 64 gives 416 x 206, so a rocket 1200 pixels right
  // of centre (600 units) is held at 416. The margin must stay below half the canvas, as
  // std::clamp needs its lower bound not above the upper.
  const engine::Vec2 half = screen * 0.5f / scale - engine::Vec2{EdgeMargin};
  rect->anchoredPosition =
      engine::Vec2{std::clamp(offset.x / scale, -half.x, half.x), std::clamp(offset.y / scale, -half.y, half.y)};
  Show(true);
}

void IncomingRocketWarning::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "EdgeMargin", EdgeMargin);
}

}  // namespace game
