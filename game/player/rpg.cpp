/*
 * Launches missiles and keeps the ammo count, shoot button, reload icons and homing sight in step
 * with them. The slider of the selected missile is the ammo store: Update takes a unit from it,
 * calls fire, then reads currentammo back from it, so changing weapon also changes the count.
 * Start has to run first, since it fetches the display objects from the InputController's current
 * mapping. Tweens turn the icons, and a counter in Update returns the homing sight from locked to
 * locking.
 */
#include "game/player/rpg.h"

#include "engine/base/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/core/in_game_controller.h"
#include "game/core/object_pooler_generic.h"
#include "game/core/pool_object.h"
#include "game/player/airs_strike_weapons_controller.h"
#include "game/player/drone_camera_effects.h"
#include "game/player/drone_camera_shaker.h"
#include "game/player/input_controller.h"
#include "game/player/rocket.h"
#include "platform/tween/ease.h"
#include "platform/tween/tweener.h"

namespace game {

namespace {

constexpr float kMainCameraFieldOfView = 65.0f;  // [degrees]
constexpr float kLockingSpin = 4.0f;             // [s] one turn of the locking triangles
constexpr float kLockedTurn = 0.5f;              // [s] half a turn of the locked triangles
constexpr float kReloadSpin = 1.0f;              // [s] half a turn of the reload icon

void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

// With no controller this gives MachineGun, for which Update leaves the launcher's position alone.
Weapons SelectedWeapon() {
  const AirsStrikeWeaponsController* weapons = AirsStrikeWeaponsController::Instance();
  return weapons != nullptr ? weapons->currentWeapon : Weapons::MachineGun;
}

}  // namespace

void RPG::Start() {
  clipSize = currentammo;
  if (engine::Camera* main = engine::Camera::main()) main->fieldOfView = kMainCameraFieldOfView;
  // Drops a value loaded from content, so that no missile leaves before a press.
  canfire = false;
  // Copied once, at start. Without an InputController the sliders and button keep the values
  // loaded from content.
  if (const InputController* input = InputController::instance()) {
    const ControlModeMapping& mapping = input->CurrentcontrolModeMappings;
    heatUpSliderOneTapMissile = mapping.Air_Strike_heatUpSliderOneTapMissile;
    heatUpSliderHomingMissile = mapping.Air_Strike_heatUpSliderHomingMissile;
    airStrike_GriffinBlueBox = mapping.AirStrike_GriffinBlueBox;
    airStrike_HomingLockingTriangles = mapping.AirStrike_HomingLockingTriangles;
    airStrike_HomingLockedTriangles = mapping.AirStrike_HomingLockedTriangles;
    airStrike_HomingLocked = mapping.AirStrike_HomingLocked;
    airStrike_HomingLocking = mapping.AirStrike_HomingLocking;
    airStrike_HomingReload = mapping.AirStrike_HomingReload;
    airStrike_GriffinReload = mapping.AirStrike_GriffinReload;
    if (const InGameController* hud = InGameController::instance()) shootButton = hud->AirStrikeShootButton;
  }
  SpinLockingTriangles();
}

void RPG::Update() {
  const Weapons weapon = SelectedWeapon();
  const bool homing = weapon == Weapons::HomingMissile;
  // Set each frame, which brings the launcher to the side that fire chose for the next missile and
  // also ends the recoil offset fire added.
  if (weapon == Weapons::OneTapMissile || homing) transform().SetLocalPosition(LaunchPosition(homing));
  // Any weapon other than the homing missile uses the one-tap bar.
  engine::Slider* bar = (homing ? heatUpSliderHomingMissile : heatUpSliderOneTapMissile).Get();

  if (!isreloading && canfire && currentammo > 0) {
    if (homing) {
      SetShown(airStrike_HomingLocked.Get(), true);
      SetShown(airStrike_HomingLocking.Get(), false);
      if (platform::tween::Tweener* tweener = platform::tween::Tweener::Current()) {
        if (engine::GameObject* locked = airStrike_HomingLockedTriangles.Get()) {
          tweener->RotateBy(locked->transform(), {0.0f, 0.0f, 180.0f}, kLockedTurn)
              .SetEase(platform::tween::Ease::OutQuad);
        }
        if (engine::GameObject* locking = airStrike_HomingLockingTriangles.Get()) {
          // Stops the endless spin while the locked display is up; SpinLockingTriangles starts it
          // again when the display ends.
          tweener->KillTarget(&locking->transform());
        }
      }
      // Restarts the counter at the end of Update, which holds the locked display until it reaches
      // the limit.
      lockedAnimationTimePlaying = 0.0f;
    }
    const engine::Ref<engine::GameObject>& reloadIcon = homing ? airStrike_HomingReload : airStrike_GriffinReload;
    if (bar != nullptr) {
      bar->SetValue(bar->value() - 1.0f);
      platform::tween::Tweener* tweener = platform::tween::Tweener::Current();
      engine::GameObject* icon = reloadIcon.Get();
      // Tested after the unit is taken, so the icon turns when less than one whole unit is left:
      // 1.4 becomes 0.4 and shows it, 2 becomes 1 and does not.
      if (bar->value() < 1.0f && icon != nullptr && tweener != nullptr) {
        icon->SetActive(true);
        // The callback holds its own copy of the reference, because the icon is hidden only after
        // this call of Update has returned.
        tweener->RotateBy(icon->transform(), {0.0f, 0.0f, 180.0f}, kReloadSpin)
            .SetEase(platform::tween::Ease::Linear)
            .OnComplete([reloadIcon] { SetShown(reloadIcon.Get(), false); });
      }
    }
    fire();
    canfire = false;
  }

  // Uses the count from before the bar is reread. A launch shows at once, as fire has already
  // lowered currentammo, but a refill enables the button a frame later.
  if (engine::Button* button = shootButton.Get()) button->interactable = currentammo > 0;
  // Cuts off the fraction, so a bar at 1.9 counts as one missile and a bar at 0.9 as none.
  if (bar != nullptr) currentammo = static_cast<int>(bar->value());
  if (InGameController* hud = InGameController::instance(); hud != nullptr && hud->AirstrikeAmmo() != currentammo) {
    hud->AirstrikeAmmo(currentammo);
  }

  if (homing && lockedAnimationTimePlaying < lockedAnimationTimePlayingLimit) {
    // Counts frames: steps of 0.02 up to the default limit of 10 take about 500 frames, some 8 s
    // at 60 frames per second. The count stands still while another weapon is selected.
    lockedAnimationTimePlaying += kLockedAnimationStep;
    if (lockedAnimationTimePlaying >= lockedAnimationTimePlayingLimit) {
      SetShown(airStrike_HomingLocked.Get(), false);
      SetShown(airStrike_HomingLocking.Get(), true);
      SpinLockingTriangles();
    }
  }
}

void RPG::fire() {
  DroneCameraEffects::ShakeFromMainCamera(kShakeMult, engine::kForward);
  transform().Translate({0.0f, 0.0f, engine::Random::Global().Range(-0.05f, -0.01f)});  // recoil
  const bool homing = SelectedWeapon() == Weapons::HomingMissile;
  const engine::GameObject* missile = (homing ? HomingMissileProjectile : GriffinMissileProjectile).Get();
  const engine::GameObject* launchPoint = projectilePos.Get();
  if (missile != nullptr && launchPoint != nullptr) {
    const engine::Vec3 at = launchPoint->transform().Position();
    const engine::Quat facing = launchPoint->transform().Rotation();
    engine::GameObject& copy = gameObject().world().Instantiate(*missile, at, facing);
    // The copy needs the pool only in OnCollisionEnter, so handing it over right after the copy is
    // made is early enough.
    if (rocket* flight = copy.GetComponent<rocket>()) flight->explosionPool = explosionPool;
    ShowLaunchFlash(at, facing);
  }
  engine::Vec3& side = LaunchPosition(homing);
  // Flips the side for the next launch of this missile type only: x goes 1.5, -1.5, 1.5. An x of 0
  // keeps launches in the middle.
  side.x = -side.x;
  // Where a bar exists, Update overwrites this with the bar's value in the same frame; without a
  // bar this is what uses up the ammo.
  currentammo -= 1;
}

void RPG::ShowLaunchFlash(engine::Vec3 at, engine::Quat facing) {
  ObjectPoolerGeneric* pools = ObjectPoolerGeneric::Instance();
  engine::GameObject* flash = pools != nullptr ? pools->GetPooledObject(ObjectPoolType::MuzzleFlash) : nullptr;
  if (flash == nullptr) return;
  // Placed before it is switched on, so that it does not appear where it was last used.
  flash->transform().SetPositionAndRotation(at, facing);
  flash->SetActive(true);  // it switches itself off (DeactivatePollingObject)
}

void RPG::SpinLockingTriangles() {
  platform::tween::Tweener* tweener = platform::tween::Tweener::Current();
  engine::GameObject* locking = airStrike_HomingLockingTriangles.Get();
  if (tweener == nullptr || locking == nullptr) return;
  // Ends an earlier spin first, so that repeated calls do not stack turns on the same transform.
  tweener->KillTarget(&locking->transform());
  tweener->RotateBy(locking->transform(), {0.0f, 0.0f, 360.0f}, kLockingSpin)
      .SetEase(platform::tween::Ease::Linear)
      .SetLoops(-1);
}

// The airStrike_ objects are left out because Start takes them from the control mapping.
void RPG::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "ammo", ammo);
  engine::Visit(v, "currentammo", currentammo);
  engine::Visit(v, "clipSize", clipSize);
  engine::Visit(v, "canreload", canreload);
  engine::Visit(v, "canfire", canfire);
  engine::Visit(v, "isreloading", isreloading);
  engine::Visit(v, "GriffinMissileposition", GriffinMissileposition);
  engine::Visit(v, "HomingMissileposition", HomingMissileposition);
  engine::Visit(v, "HomingMissileProjectile", HomingMissileProjectile);
  engine::Visit(v, "GriffinMissileProjectile", GriffinMissileProjectile);
  engine::Visit(v, "projectilePos", projectilePos);
  engine::Visit(v, "explosionPool", explosionPool);
  engine::Visit(v, "heatUpSliderOneTapMissile", heatUpSliderOneTapMissile);
  engine::Visit(v, "heatUpSliderHomingMissile", heatUpSliderHomingMissile);
  engine::Visit(v, "shootButton", shootButton);
  engine::Visit(v, "lockedAnimationTimePlaying", lockedAnimationTimePlaying);
  engine::Visit(v, "lockedAnimationTimePlayingLimit", lockedAnimationTimePlayingLimit);
}

}  // namespace game
