/*
 * Builds the drone rig the player tests share, and the recorder that turns damage messages into
 * lines of text. The constructor switches the rig object off, hangs the display, bars, gun,
 * launcher, weapon set and input controller under it, joins them through their pointer fields, and
 * switches the rig on as its last act. The display comes first because the gun, the weapon set and
 * the controller are given widgets made there. PlaceTarget is separate, for tests that need
 * something to shoot at, and its two recorders write to the fixture's one log.
 */
#include "tests/game/player/drone_rig_fixture.h"

#include "engine/core/method_table.h"
#include "engine/physics/collider.h"
#include "engine/render/volume.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/player/flir_effect_controller.h"
#include "game/player/heat_up_slider.h"

namespace testing_support {

// A null collider is noted as "none", so a message sent without one still leaves a line to
// compare.
void DamageRecorder::Damage(engine::Collider* struck) {
  log->push_back(gameObject().name + " Damage " + (struck != nullptr ? struck->gameObject().name : "none"));
}
void DamageRecorder::DamageFromRocket(engine::Collider* missile) {
  log->push_back(gameObject().name + " DamageFromRocket " +
                 (missile != nullptr ? missile->gameObject().tag() : "none"));
}
void DamageRecorder::DamageFromTank(float amount) {
  // The cast drops the fraction, so 100.0 is noted as "100" and 99.9 would be noted as "99".
  log->push_back(gameObject().name + " DamageFromTank " + std::to_string(static_cast<int>(amount)));
}
void DamageRecorder::MainBody_Damaged(float amount) {
  log->push_back(gameObject().name + " MainBody_Damaged " + std::to_string(static_cast<int>(amount)));
}
const engine::MethodTable* DamageRecorder::GetMethods() const {
  // Built on the first call and shared by every recorder afterwards, so the returned pointer stays
  // valid. The strings are the message names and must match what senders use, letter for letter.
  static const engine::MethodTable table = engine::MethodTable::Of<DamageRecorder>({
      {"Damage", &DamageRecorder::Damage},
      {"DamageFromRocket", &DamageRecorder::DamageFromRocket},
      {"DamageFromTank", &DamageRecorder::DamageFromTank},
      {"MainBody_Damaged", &DamageRecorder::MainBody_Damaged},
  });
  return &table;
}

namespace {

engine::GameObject& Child(engine::GameObject& parent, const std::string& name) { return parent.CreateChild(name); }

// Makes one ammunition bar with the component that ties it to its weapon. The maximum is set
// before the value, so a full bar of 5 is set on a slider whose range already reaches 5.
engine::Slider& Bar(engine::GameObject& parent, const std::string& name, game::Weapons weapon, float max, float value) {
  engine::GameObject& object = Child(parent, name);
  auto& slider = object.AddComponent<engine::Slider>();
  slider.SetMaxValue(max);
  slider.SetValue(value);
  object.AddComponent<game::HeatUpSlider>().weaponType = weapon;
  return slider;
}

}  // namespace

DroneRigFixture::DroneRigFixture(game::Weapons startWeapon) {
  rig.SetActive(false);  // so everything wakes with its fields in place, as a loaded scene does

  engine::GameObject& hudObject = Child(rig, "HUD");
  hud = &hudObject.AddComponent<game::InGameController>();
  shootButton = &Child(hudObject, "ShootButton").AddComponent<engine::Button>();
  hud->AirStrikeShootButton = shootButton;
  hud->AirStrikeMiniGunText = &Child(hudObject, "MiniGunText").AddComponent<engine::Text>();
  hud->AirStrikeGriffinText = &Child(hudObject, "GriffinText").AddComponent<engine::Text>();
  hud->AirStrikeHomingMissileText = &Child(hudObject, "HomingText").AddComponent<engine::Text>();
  hud->AirStrikeMiniGunIcon = &Child(hudObject, "MiniGunIcon").AddComponent<engine::Image>();
  hud->AirStrikeGriffinIcon = &Child(hudObject, "GriffinIcon").AddComponent<engine::Image>();
  hud->AirStrikeHomingMissileIcon = &Child(hudObject, "HomingIcon").AddComponent<engine::Image>();
  hud->AirStrikeMiniGunSliderFillArea = &Child(hudObject, "MiniGunFill").AddComponent<engine::Image>();
  hud->AirStrikeGriffinSliderFillArea = &Child(hudObject, "GriffinFill").AddComponent<engine::Image>();
  hud->AirStrikeHomingMissileSliderFillArea = &Child(hudObject, "HomingFill").AddComponent<engine::Image>();
  hud->AirStrikeActiveColor = {1.0f, 0.5f, 0.0f, 1.0f};
  hud->AirStrikeInactiveColor = {0.3f, 0.3f, 0.3f, 1.0f};

  // The gun's bar starts full at 5 and both missile bars start empty, so a test that wants a
  // missile launched must fill its bar first.
  gunBar = &Bar(hudObject, "MiniGunBar", game::Weapons::MachineGun, kGunBarMax, kGunBarMax);
  oneTapBar = &Bar(hudObject, "OneTapBar", game::Weapons::OneTapMissile, kMissileBarMax, 0.0f);
  homingBar = &Bar(hudObject, "HomingBar", game::Weapons::HomingMissile, kMissileBarMax, 0.0f);

  volume = &Child(rig, "GlobalVolume");
  volume->AddComponent<engine::Volume>();
  volume->SetActive(false);
  Child(rig, "Flir").AddComponent<game::FlirEffectController>().GlobalVolume = volume;

  gunObject = &Child(rig, "MachineGun");
  gun = &gunObject->AddComponent<game::minigun>();
  engine::GameObject& firerObject = Child(*gunObject, "Firer");
  firer = &firerObject.AddComponent<game::raycastfire>();
  // The gun takes the firer's object, while the fixture keeps the component for the tests to read.
  gun->rayfirer = &firerObject;
  gun->muzzle = &Child(*gunObject, "Muzzle");
  gun->shootButton = shootButton;
  gun->HeatUp = gunBar;
  gun->MachinegunGunobject = gunObject;
  // Matches the full bar above: five rounds for a bar value of 5.
  gun->currentammo = static_cast<int>(kGunBarMax);
  launcherObject = &Child(rig, "Launcher");
  launcher = &launcherObject->AddComponent<game::RPG>();

  engine::GameObject& setObject = Child(rig, "WeaponSet");
  weapons = &setObject.AddComponent<game::AirsStrikeWeaponsController>();
  weapons->currentWeapon = startWeapon;
  // The launcher stands in the list twice because one launcher serves both the one-tap and the
  // homing missile.
  weapons->WeaponsReferences = {gunObject, launcherObject, launcherObject};
  // The order of the names matters: the scopes are handed out by index just below.
  for (const char* name : {"MiniGunScope", "GriffinScope", "HomingScope"}) scopes.push_back(&Child(setObject, name));
  weapons->MachineGunScope = scopes[0];
  weapons->GriffinScope = scopes[1];
  weapons->HomingScope = scopes[2];
  for (const char* name : {"GunPicture", "GriffinPicture", "HomingPicture"}) {
    buttonImages.push_back(&Child(setObject, name));
    weapons->FireBtn1Images.emplace_back(buttonImages.back());
  }

  engine::GameObject& inputObject = Child(rig, "Input");
  controls = &inputObject.AddComponent<game::InputController>();
  // The list needs its one entry before index 0 can be filled in.
  controls->controlModeMappings.resize(1);
  controls->controlModeMappings[0].AirStrike_MiniGunRedLine = &Child(hudObject, "RedLine");
  controls->controlModeMappings[0].AirStrike_MinigunReload = &Child(hudObject, "ReloadIcon");
  controls->controlModeMappings[0].Air_Strike_heatUpSliderOneTapMissile = oneTapBar;
  controls->controlModeMappings[0].Air_Strike_heatUpSliderHomingMissile = homingBar;

  // A derived fixture's constructor body runs after this, so what it sets is there for the first
  // step but was not yet there at waking.
  rig.SetActive(true);
}

engine::GameObject& DroneRigFixture::PlaceTarget() {
  engine::GameObject& parent = world.CreateObject("Truck");
  parent.AddComponent<DamageRecorder>().log = &damageLog;
  engine::GameObject& target = parent.CreateChild("Cab");
  // Measured from where the firer stands at the time of the call. With a box 2 m deep, the near
  // face is 9 m away.
  target.transform().SetPosition(firer->transform().Position() + engine::Vec3{0.0f, 0.0f, 10.0f});
  target.AddComponent<engine::BoxCollider>().size(engine::Vec3{2.0f});
  target.AddComponent<DamageRecorder>().log = &damageLog;
  return target;
}

}  // namespace testing_support
