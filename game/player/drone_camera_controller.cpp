/*
 * Turns mouse or touch movement into a slide of the rig over the ground. Start records where the
 * rig stands and launches the Drag routine, which runs one DragStep per frame. A step shifts the
 * drag target originalPosition, clamps it, eases tempPosition towards it and then moves the rig.
 * The level controller changes the clamp radius by event while the component is enabled.
 * FixedUpdate works apart from the drag and pulls the player's object after the camera.
 */
#include "game/player/drone_camera_controller.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/core/game_controller.h"
#include "game/core/in_game_controller.h"
#include "game/core/level_controller.h"
#include "game/core/script_localization.h"

namespace game {

namespace {

constexpr float kStartClampRadius = 100.0f;  // [m] until the first wave sets its own
constexpr float kOrthographicSize = 80.0f;   // [m] half the view's height
constexpr float kMouseDragScale = 5000.0f;   // the mouse's drag per screen width
constexpr float kCompassScroll = 0.005f;     // strip per "Mouse Y" unit
constexpr float kCompassLimit = 0.3f;
// With the target 10 m away, the first frame moves 1 m and the next 0.9 m, so the rig slows as it
// arrives.
constexpr float kEase = 0.1f;  // share of the remaining distance the rig covers each frame

// Small moves are halved, so a trembling finger barely moves the view.
float Halved(float amount) { return amount > -1.0f && amount < 1.0f ? amount * 0.5f : amount; }

// The follow stops where play stops, except after a win.
bool FollowHalted(GameStatus status) {
  return status == GameStatus::PAUSED || status == GameStatus::GAMEOVER || status == GameStatus::STARTING ||
         status == GameStatus::CINEMATICS;
}

}  // namespace

void DroneCameraController::OnEnable() {
  LevelController::SetPlayerDroneClampCamera.Subscribe(this, &DroneCameraController::SetDroneSettings);
}

void DroneCameraController::OnDisable() {
  LevelController::SetPlayerDroneClampCamera.Unsubscribe(this, &DroneCameraController::SetDroneSettings);
}

void DroneCameraController::Start() {
  inGameController = InGameController::instance();
  // Overwrites the field's stored value, so the first radius is not taken from the scene.
  ClampCamera = kStartClampRadius;
  if (inGameController) LockUITarget = inGameController->LockTargetUI;
  engine::World& world = gameObject().world();
  if (engine::GameObject* camera = world.FindWithTag(ScriptLocalization::MainCameraTag)) {
    cam = camera->GetComponent<engine::Camera>();
  }
  playerObjPos = world.FindWithTag(ScriptLocalization::PlayerTag);
  if (cam) {
    cam->orthographic = true;
    cam->orthographicSize = kOrthographicSize;
  }
  // startingPosition is the centre of the clamp disc from here on. The target starts at the same
  // point, so the rig rests until the first drag.
  originalPosition = startingPosition = transform().Position();
  tempPosition = originalPosition;
  StartCoroutine(Drag());
  // An unset hook or a null strip keeps the strip the scene assigned.
  if (compassFromMapping) {
    if (engine::RawImage* strip = compassFromMapping()) InGameNumbersCompass = strip;
  }
}

engine::Routine DroneCameraController::Drag() {
  for (;;) {
    DragStep();
    co_await engine::NextFrame();
  }
}

void DroneCameraController::DragStep() {
  engine::Transform& rig = transform();
  const bool held = engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0;
  if (!held || IsHalted(GameController::gameStatus())) {
    originalPosition = rig.Position();  // re-anchored: nothing drifts once the finger lifts
    return;
  }
  const engine::Vec2 amount = DragAmount(sensitivity);
  NormalizedMove(-amount.x * rig.Right(), 1.0f);
  NormalizedMove(-amount.y * rig.Forward(), 1.0f);
  // The drag target stays in the wave's disc, so a drag never takes the rig out of it; after a
  // wave narrows the disc, the next drag eases the rig back in rather than jumping.
  originalPosition = Clamped(originalPosition);
  // Both moves above set tempPosition from the target before it was clamped, so it is worked out
  // again here. This does not ease twice, because the rig has not moved yet and each run starts
  // from its position.
  EaseTowardsTarget();
  UpdateCompassBar();
  const engine::Vec3 position = rig.Position();
  // Only x and z are taken, so the rig keeps its height even if its axes are tilted.
  rig.SetPosition({tempPosition.x, position.y, tempPosition.z});
}

engine::Vec2 DroneCameraController::DragAmount(float sensitivity) {
  engine::Vec2 amount{0.0f};
  if (engine::Input::isMobilePlatform()) {
    const auto height = static_cast<float>(engine::Screen::height());
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
      const engine::Touch touch = engine::Input::GetTouch(i);
      // Moving fingers add up. Dividing by the height makes a swipe count the same on any
      // resolution: 54 pixels on a 1080 high screen at sensitivity 100 give 5.
      if (touch.phase == engine::TouchPhase::Moved) amount += touch.deltaPosition / height * sensitivity;
    }
  } else {
    const auto width = static_cast<float>(engine::Screen::width());
    // The mouse has its own scale and does not use sensitivity: 1.92 units on a 1920 wide screen
    // give 5.
    amount =
        engine::Vec2{engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y")} / width * kMouseDragScale;
  }
  // Each axis is halved by itself, so (0.8, 3) becomes (0.4, 3).
  return {Halved(amount.x), Halved(amount.y)};
}

engine::Vec3 DroneCameraController::Clamped(engine::Vec3 point) const {
  const engine::Vec3 offset{point.x - startingPosition.x, 0.0f, point.z - startingPosition.z};
  const float distance = engine::Length(offset);
  // The second test matters only for a negative radius, where it prevents a division by zero.
  if (distance <= ClampCamera || distance <= 0.0f) return point;
  // An offset of (120, 160) is 200 m long; with a radius of 100 it is scaled by 0.5 to (60, 80),
  // which keeps its direction.
  const engine::Vec3 inside = startingPosition + offset * (ClampCamera / distance);
  return {inside.x, point.y, inside.z};
}

// dir need not have length 1: DragStep puts the whole drag amount into it and passes 1 as offset.
void DroneCameraController::NormalizedMove(engine::Vec3 dir, float offset) {
  originalPosition += dir * offset;
  EaseTowardsTarget();
}

void DroneCameraController::EaseTowardsTarget() {
  const engine::Vec3 p = transform().Position();
  tempPosition = p + (originalPosition - p) * kEase;
}

void DroneCameraController::UpdateCompassBar() {
  engine::RawImage* strip = InGameNumbersCompass.Get();
  if (strip == nullptr) return;
  const float scrolled = strip->uvRect.y + engine::Input::GetAxis("Mouse Y") * kCompassScroll;
  // A scroll that would reach the limit is dropped rather than cut short: at 0.298, a step of
  // 0.005 leaves the strip at 0.298.
  if (scrolled > -kCompassLimit && scrolled < kCompassLimit) strip->uvRect = {0.0f, scrolled, 1.0f, 1.0f};
}

void DroneCameraController::FixedUpdate() {
  // Without a tagged player or camera there is nothing to follow, while dragging still works.
  if (FollowHalted(GameController::gameStatus()) || !playerObjPos || !cam) return;
  engine::Transform& player = playerObjPos->transform();
  // A fixed step of 0.02 s at rate 1 covers 0.02 of the way to the camera.
  const float t = engine::Time::fixedDeltaTime() * FollowCamSpeed;
  player.SetPosition(engine::Slerp(player.Position(), cam->transform().Position(), t));
}

void DroneCameraController::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "originalPosition", originalPosition);
  engine::Visit(v, "tempPosition", tempPosition);
  engine::Visit(v, "startingPosition", startingPosition);
  engine::Visit(v, "sensitivity", sensitivity);
  engine::Visit(v, "ClampCamera", ClampCamera);
  engine::Visit(v, "LockUITarget", LockUITarget);
  engine::Visit(v, "FollowCamSpeed", FollowCamSpeed);
  engine::Visit(v, "playerObjPos", playerObjPos);
  engine::Visit(v, "cam", cam);
  engine::Visit(v, "InGameNumbersCompass", InGameNumbersCompass);
  engine::Visit(v, "mask", mask);
  engine::Visit(v, "range", range);
  engine::Visit(v, "x", x);
  engine::Visit(v, "y", y);
}

}  // namespace game
