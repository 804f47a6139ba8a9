/*
 * Adds a fixed amount to a weapon's slider each frame, depending on the weapon type and, for the
 * machine gun, on whether its object is inactive.
 */
#include "game/player/heat_up_slider.h"

#include "game/player/minigun.h"

namespace game {

void HeatUpSlider::Awake() { Minigun = minigun::instance(); }

void HeatUpSlider::Start() {
  sliderComp = gameObject().GetComponent<engine::Slider>();
  if (!sliderComp) Refuse("has no Slider on its object to refill");
}

void HeatUpSlider::Update() {
  engine::Slider* bar = sliderComp.Get();
  if (bar == nullptr) return;
  // Retried each frame until the object is known, so a gun that has none yet is no problem.
  if (const minigun* gun = Minigun.Get(); gun != nullptr && !MachineGunObj) MachineGunObj = gun->MachinegunGunobject;
  if (weaponType == Weapons::OneTapMissile || weaponType == Weapons::HomingMissile) {
    bar->SetValue(bar->value() + kMissileRefill);
  } else if (const engine::GameObject* gunObject = MachineGunObj.Get();
             gunObject != nullptr && weaponType == Weapons::MachineGun && !gunObject->activeSelf()) {
    // 60 frames add 18 units; the amount follows the frame rate, not elapsed time.
    bar->SetValue(bar->value() + kMachineGunRefill);
  }
}

void HeatUpSlider::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "weaponType", weaponType);
  engine::Visit(v, "MachineGunObj", MachineGunObj);
}

}  // namespace game
