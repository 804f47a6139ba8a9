/*
 * Applies the player's weapon choice to the scene and the display. A press event or Start leads to
 * changeWeapon, which checks the number, stores it in currentWeapon and swaps the weapon object,
 * then leaves the rest to ShowSelection. That method derives sights, button pictures, the three
 * weapon flags and the display colours from currentWeapon alone. Update reads the flags each frame
 * to ease the camera to the selected weapon's view size.
 */
#include "game/player/airs_strike_weapons_controller.h"

#include <string>

#include "engine/base/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_controller.h"
#include "game/core/in_game_controller.h"
#include "game/player/input_controller.h"
#include "game/player/minigun.h"
#include "game/player/rpg.h"
#include "game/player/view_size.h"

namespace game {

namespace {

constexpr engine::Vec4 kWhite{1.0f};

// An empty reference is skipped, so a scene may leave out objects without breaking a switch.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

// A selected index outside the list hides every picture.
void ShowOnly(const std::vector<engine::Ref<engine::GameObject>>& pictures, int selected) {
  for (size_t n = 0; n < pictures.size(); ++n) Show(pictures[n], static_cast<int>(n) == selected);
}

void Paint(const engine::Ref<engine::Text>& label, engine::Vec4 colour) {
  if (engine::Text* t = label.Get()) t->color = colour;
}

void Paint(const engine::Ref<engine::Image>& image, engine::Vec4 colour) {
  if (engine::Image* i = image.Get()) i->color = colour;
}

// Gives nullptr for a list that is too short or an empty slot, so Start can pass fixed indices
// without checking the scene first.
template <class T>
T* ComponentOn(const std::vector<engine::Ref<engine::GameObject>>& objects, size_t index) {
  if (index >= objects.size() || !objects[index]) return nullptr;
  return objects[index]->GetComponent<T>();
}

}  // namespace

void AirsStrikeWeaponsController::Awake() {
  _instance.Claim(this);
  inGameController = InGameController::instance();
  inputController = InputController::instance();
}

void AirsStrikeWeaponsController::OnEnable() {
  // Tied to OnDisable by the same object and method; a disabled controller gets no weapon presses.
  InputController::GunsChangePressed.Subscribe(this, &AirsStrikeWeaponsController::changeWeapon);
}

void AirsStrikeWeaponsController::OnDisable() {
  InputController::GunsChangePressed.Unsubscribe(this, &AirsStrikeWeaponsController::changeWeapon);
}

void AirsStrikeWeaponsController::Start() {
  if (InGameController* hud = inGameController.Get()) {
    // Element 0 holds the gun and element 1 the launcher. References already set on the display
    // holder are kept.
    if (!hud->AirStrikeMiniGunScript) hud->AirStrikeMiniGunScript = ComponentOn<minigun>(WeaponsReferences, 0);
    if (!hud->AirStrikeMissileGunScript) hud->AirStrikeMissileGunScript = ComponentOn<RPG>(WeaponsReferences, 1);
  }
  // Passing true skips the halted check, so sights, flags and colours match currentWeapon even if
  // the level opens in a halted status.
  changeWeapon(static_cast<int>(currentWeapon), true);
}

void AirsStrikeWeaponsController::changeWeapon(int currentWeaponIndex, bool isAtStart) {
  if (!isAtStart && IsHalted(GameController::gameStatus())) return;
  // Checked before anything changes, so a bad number leaves the old selection whole, and the index
  // below, number minus 1, stays within 0 to 2.
  if (currentWeaponIndex < 1 || currentWeaponIndex > 3) {
    engine::Log::Error("AirsStrikeWeaponsController: no weapon " + std::to_string(currentWeaponIndex) +
                       " (weapons are 1 to 3); the selection stays");
    return;
  }
  currentWeapon = static_cast<Weapons>(currentWeaponIndex);
  // All objects go off before one goes on. The missiles share an object, so going from weapon 2 to
  // 3 turns it off and on again; hiding the others afterwards would leave it hidden.
  for (const auto& weapon : WeaponsReferences) Show(weapon, false);
  const size_t element = static_cast<size_t>(currentWeaponIndex - 1);
  // If the list has no element for this weapon, the reference becomes empty and no weapon object
  // shows, but the selection still goes through.
  currentWeaponObj =
      element < WeaponsReferences.size() ? WeaponsReferences[element] : engine::Ref<engine::GameObject>{};
  Show(currentWeaponObj, true);
  ShowSelection();
}

void AirsStrikeWeaponsController::ShowSelection() {
  const int selected = static_cast<int>(currentWeapon) - 1;
  Show(MachineGunScope, currentWeapon == Weapons::MachineGun);
  Show(GriffinScope, currentWeapon == Weapons::OneTapMissile);
  Show(HomingScope, currentWeapon == Weapons::HomingMissile);
  ShowOnly(FireBtn1Images, selected);
  ShowOnly(FireBtn2Images, selected);
  // These flags are recomputed from currentWeapon on each selection, so at most one is true; set
  // currentWeapon through changeWeapon rather than changing a flag alone.
  isMiniGun = currentWeapon == Weapons::MachineGun;
  isMissile = currentWeapon == Weapons::OneTapMissile;
  isHomingMissile = currentWeapon == Weapons::HomingMissile;

  InGameController* hud = inGameController.Get();
  // Sights, pictures and flags are already set by now; without a display holder only the ammo
  // count and the colours are left out.
  if (hud == nullptr) return;
  if (isMiniGun) {
    // The gun shows a fixed figure, while both missiles show the count of the one launcher they
    // share.
    hud->AirstrikeAmmo(kMachineGunAmmoShown);
  } else if (const RPG* launcher = hud->AirStrikeMissileGunScript.Get()) {
    hud->AirstrikeAmmo(launcher->currentammo);
  }
  const engine::Vec4 active = hud->AirStrikeActiveColor;
  const engine::Vec4 inactive = hud->AirStrikeInactiveColor;
  // Unselected labels turn white, whereas unselected icons and slider fills take the display's
  // inactive colour.
  Paint(hud->AirStrikeMiniGunText, isMiniGun ? active : kWhite);
  Paint(hud->AirStrikeGriffinText, isMissile ? active : kWhite);
  Paint(hud->AirStrikeHomingMissileText, isHomingMissile ? active : kWhite);
  Paint(hud->AirStrikeMiniGunIcon, isMiniGun ? active : inactive);
  Paint(hud->AirStrikeGriffinIcon, isMissile ? active : inactive);
  Paint(hud->AirStrikeHomingMissileIcon, isHomingMissile ? active : inactive);
  Paint(hud->AirStrikeMiniGunSliderFillArea, isMiniGun ? active : inactive);
  Paint(hud->AirStrikeGriffinSliderFillArea, isMissile ? active : inactive);
  Paint(hud->AirStrikeHomingMissileSliderFillArea, isHomingMissile ? active : inactive);
}

void AirsStrikeWeaponsController::Update() {
  // While play is halted the view size stays where the easing left it and moves on afterwards.
  if (IsHalted(GameController::gameStatus())) return;
  engine::Camera* view = virtualCam.Get();
  if (view == nullptr) return;
  if (isMiniGun) EaseViewSize(*view, static_cast<float>(MiniGunCamView));
  if (isMissile) EaseViewSize(*view, static_cast<float>(MissileCamView));
  if (isHomingMissile) EaseViewSize(*view, static_cast<float>(HomingMissileCamView));
}

void AirsStrikeWeaponsController::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "currentWeapon", currentWeapon);
  engine::Visit(v, "currentWeaponObj", currentWeaponObj);
  engine::Visit(v, "WeaponsReferences", WeaponsReferences);
  engine::Visit(v, "MachineGunScope", MachineGunScope);
  engine::Visit(v, "GriffinScope", GriffinScope);
  engine::Visit(v, "HomingScope", HomingScope);
  engine::Visit(v, "FireBtn1Images", FireBtn1Images);
  engine::Visit(v, "FireBtn2Images", FireBtn2Images);
  engine::Visit(v, "virtualCam", virtualCam);
  engine::Visit(v, "MiniGunCamView", MiniGunCamView);
  engine::Visit(v, "MissileCamView", MissileCamView);
  engine::Visit(v, "HomingMissileCamView", HomingMissileCamView);
  engine::Visit(v, "isMiniGun", isMiniGun);
  engine::Visit(v, "isMissile", isMissile);
  engine::Visit(v, "isHomingMissile", isHomingMissile);
}

}  // namespace game
