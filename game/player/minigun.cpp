/*
 * Runs the machine gun frame by frame: pose and view size, then the empty-clip check, then either
 * refilling or firing. The HeatUp bar is the real count: fire() takes one unit from it and derives
 * currentammo, and frames without firing give some back. An empty bar leads to reload(), which
 * clears canfire and starts Reloading; isreloading then stays set until Update sees a full bar.
 * canfiremachine links fire(), which closes it, with ShotGate, which reopens it. Shots go through
 * the raycastfire found in Start, without which Update poses the gun but does not shoot.
 */
#include "game/player/minigun.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/input/input.h"
#include "game/core/game_controller.h"
#include "game/player/drone_camera_effects.h"
#include "game/player/drone_camera_shaker.h"
#include "game/player/input_controller.h"
#include "game/player/raycastfire.h"
#include "game/player/view_size.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/tween/tweener.h"

namespace game {

namespace {

constexpr float kMainCameraFieldOfView = 65.0f;  // [degrees]
constexpr float kRedLineKick = 1.6f;             // scale of the red line at a shot
constexpr float kRedLineSettle = 0.1f;           // [s] back to scale 1 after a shot
constexpr float kRedLineIntro = 0.5f;            // [s] to scale 1 when the gun starts
constexpr float kReloadSpin = 1.0f;              // [s] half a turn of the reload icon

void ScaleTo(engine::GameObject* object, engine::Vec3 to, float duration) {
  platform::tween::Tweener* tweener = platform::tween::Tweener::Current();
  if (object == nullptr || tweener == nullptr) return;
  platform::tween::Scale(*tweener, object->transform(), to, duration);
}

}  // namespace

void minigun::OnEnable() {
  canfiremachine = true;
  StartCoroutine(ShotGate());
}

void minigun::Start() {
  if (const InputController* input = InputController::instance()) {
    airStrike_MiniGunRedLine = input->CurrentcontrolModeMappings.AirStrike_MiniGunRedLine;
    airStrike_MinigunReload = input->CurrentcontrolModeMappings.AirStrike_MinigunReload;
  }
  ScaleTo(airStrike_MiniGunRedLine.Get(), engine::Vec3{1.0f}, kRedLineIntro);
  if (engine::GameObject* firerObject = rayfirer.Get()) weaponfirer = firerObject->GetComponent<raycastfire>();
  if (!weaponfirer) {
    Refuse("has no raycastfire on its rayfirer to shoot through");
    return;
  }
  clipSize = currentammo;
  if (engine::Camera* main = engine::Camera::main()) main->fieldOfView = kMainCameraFieldOfView;
  // These replace the firer's own settings, so its defaults of 0.1 and 50 give way to the gun's
  // 0.02 and 35.
  weaponfirer->inaccuracy = inaccuracy;
  weaponfirer->damage = damage;
  if (isreloading) reload();
}

void minigun::Update() {
  if (GameController::gameStatus() == GameStatus::PAUSED) return;
  // Written every unpaused frame, which also takes back the recoil shift from fire(), so kicks do
  // not add up over a burst.
  transform().SetLocalPosition(isZoom ? Zoomposition : MiniGunposition);
  if (engine::Camera* view = VirtualCam.Get()) {
    EaseViewSize(*view, static_cast<float>(isZoom ? ZoomCameraFieldView : MiniGunCameraFieldView));
  }

  if (currentammo <= 0) {
    // With ammo at 0 or below as well, no reload starts here and canfire is cleared each frame, so
    // a press cannot fire.
    if (ammo <= 0) {
      canfire = false;
      canreload = false;
      // A new reload waits until the fire input is let go.
      if (!engine::Input::GetButton("Fire1") && !(engine::Input::GetAxis("Fire1") > 0.1f)) canreload = true;
    } else {
      reload();
    }
    SpinReloadIcon();
  }

  raycastfire* firer = weaponfirer.Get();
  engine::Slider* bar = HeatUp.Get();
  if (firer == nullptr || bar == nullptr) return;
  if (isreloading || !canfire) {
    if (engine::GameObject* flash = muzzle.Get()) flash->SetActive(false);
    firer->inaccuracy = inaccuracy;
    // Refills after a plain release too, not just in a reload: a 20-unit bar takes 67 frames from
    // empty (67 x 0.3 = 20.1). The frame after that finds it full and ends the reload.
    if (bar->value() < bar->maxValue()) {
      bar->SetValue(bar->value() + kRefillPerFrame);
    } else {
      if (engine::Button* button = shootButton.Get()) button->interactable = true;
      isreloading = false;
    }
    return;
  }

  if (DroneCameraShaker* shaker = DroneCameraEffects::Shaker.Get()) shaker->ShakeMult = kShakeMult;
  DroneCameraEffects::Shake(engine::kForward, firer->transform().Position());
  // With the default start and limit both 0.02 the spread does not grow; a limit of 0.03 would be
  // reached in about 20 frames. Letting go resets it.
  if (firer->inaccuracy < inaccuracyLimit) firer->inaccuracy += kSpreadGrowthPerFrame;
  if (engine::GameObject* flash = muzzle.Get()) flash->SetActive(true);
  fire();
}

void minigun::fire() {
  if (!canfiremachine) return;
  transform().Translate({0.0f, 0.0f, engine::Random::Global().Range(-0.05f, -0.01f)});  // recoil
  if (engine::GameObject* redLine = airStrike_MiniGunRedLine.Get()) {
    redLine->transform().SetLocalScale({kRedLineKick, kRedLineKick, 0.0f});
    ScaleTo(redLine, engine::Vec3{1.0f}, kRedLineSettle);
  }
  if (engine::GameObject* flash = muzzle.Get()) {
    flash->transform().SetLocalEulerAngles({0.0f, 0.0f, engine::Random::Global().Range(0.0f, 360.0f)});
  }
  canfiremachine = false;  // the shot gate opens again after the muzzle flash and the wait
  // Used unchecked, like the bar below: Update, the only caller, has already returned if either is
  // missing.
  raycastfire* firer = weaponfirer.Get();
  firer->currentmuzzle = muzzle;
  firer->fire();
  engine::Slider* bar = HeatUp.Get();
  bar->SetValue(bar->value() - 1.0f);
  // Truncation counts a part unit as empty: a bar at 1.6 drops to 0.6, currentammo becomes 0 and
  // the reload starts.
  currentammo = static_cast<int>(bar->value());
  if (currentammo <= 0) reload();
}

engine::Routine minigun::ShotGate() {
  for (;;) {
    while (canfiremachine) co_await engine::NextFrame();
    // With the defaults the two waits make 0.1 s, so the gun fires at most about ten shots a
    // second however high the frame rate.
    co_await engine::Wait(kMuzzleFlashTime);
    co_await engine::Wait(minigunwait);
    canfiremachine = true;
  }
}

void minigun::reload() {
  // Update calls this while the clip is empty and ammo remains; isreloading keeps a second
  // Reloading from starting.
  if (!canreload || isreloading) return;
  if (engine::Button* button = shootButton.Get()) button->interactable = false;
  canfire = false;
  StartCoroutine(Reloading());
}

engine::Routine minigun::Reloading() {
  const int old = currentammo;
  isreloading = true;
  // The reload takes no time, but it lands after the next frame's step, which sees the empty
  // bar and spins the reload icon. Started from a step, the first wait ends after this frame's.
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  // With ammo 200, clipSize 20 and old 0, ammo is cut to 20; 20 - 0 is not above 20, so
  // currentammo takes ammo, 20. Later reloads leave ammo at 20. The other arm needs old below 0.
  ammo = std::min(ammo, clipSize);
  currentammo = clipSize - old > clipSize ? clipSize - old : ammo;
}

void minigun::SpinReloadIcon() {
  engine::GameObject* icon = airStrike_MinigunReload.Get();
  platform::tween::Tweener* tweener = platform::tween::Tweener::Current();
  if (icon == nullptr || tweener == nullptr) return;
  icon->SetActive(true);
  tweener->RotateBy(icon->transform(), {0.0f, 0.0f, 180.0f}, kReloadSpin)
      .SetEase(platform::tween::Ease::Linear)
      .OnComplete([ref = airStrike_MinigunReload] {
        // The callback holds the reference rather than the pointer, so an icon destroyed during
        // the spin is skipped.
        if (engine::GameObject* shown = ref.Get()) shown->SetActive(false);
      });
}

void minigun::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "canfiremachine", canfiremachine);
  engine::Visit(v, "minigunwait", minigunwait);
  engine::Visit(v, "MiniGunposition", MiniGunposition);
  engine::Visit(v, "Zoomposition", Zoomposition);
  engine::Visit(v, "isZoom", isZoom);
  engine::Visit(v, "VirtualCam", VirtualCam);
  engine::Visit(v, "MiniGunCameraFieldView", MiniGunCameraFieldView);
  engine::Visit(v, "ZoomCameraFieldView", ZoomCameraFieldView);
  engine::Visit(v, "inaccuracy", inaccuracy);
  engine::Visit(v, "inaccuracyLimit", inaccuracyLimit);
  engine::Visit(v, "ammo", ammo);
  engine::Visit(v, "currentammo", currentammo);
  engine::Visit(v, "clipSize", clipSize);
  engine::Visit(v, "muzzle", muzzle);
  engine::Visit(v, "canfire", canfire);
  engine::Visit(v, "canreload", canreload);
  engine::Visit(v, "isreloading", isreloading);
  engine::Visit(v, "rayfirer", rayfirer);
  engine::Visit(v, "shootButton", shootButton);
  engine::Visit(v, "HeatUp", HeatUp);
  engine::Visit(v, "damage", damage);
  engine::Visit(v, "MachinegunGunobject", MachinegunGunobject);
}

}  // namespace game
