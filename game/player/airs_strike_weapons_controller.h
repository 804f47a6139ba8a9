#pragma once
// The drone's weapon set: which of the three weapons is selected, which weapon object and sight
// show, how the weapon selector is coloured and how large the view is for each weapon.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_singleton.h"
#include "engine/render/camera.h"
#include "game/player/weapons.h"

namespace game {

class InGameController;
class InputController;

class AirsStrikeWeaponsController : public engine::Behaviour {
public:
  static constexpr int kMachineGunAmmoShown = 10;

  static AirsStrikeWeaponsController* Instance() { return _instance.Get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Hands the gun and the launcher to the display holder where unset, then applies the
  // starting selection in any status.
  void Start() override;
  void Update() override;

  // Selects weapon `currentWeaponIndex` (1 to 3); ignored while play is halted unless `isAtStart`.
  void changeWeapon(int currentWeaponIndex, bool isAtStart);

  void VisitFields(engine::FieldVisitor& v) override;

  Weapons currentWeapon = Weapons::MachineGun;
  engine::Ref<engine::GameObject> currentWeaponObj;
  // One per weapon, element = weapon - 1; both missiles share the launcher's object.
  std::vector<engine::Ref<engine::GameObject>> WeaponsReferences;
  engine::Ref<engine::GameObject> MachineGunScope;
  engine::Ref<engine::GameObject> GriffinScope;
  engine::Ref<engine::GameObject> HomingScope;
  std::vector<engine::Ref<engine::GameObject>> FireBtn1Images;  // one picture per weapon
  std::vector<engine::Ref<engine::GameObject>> FireBtn2Images;
  engine::Ref<engine::Camera> virtualCam;  // orthographic
  int MiniGunCamView = 0;                  // orthographic size per weapon
  int MissileCamView = 0;
  int HomingMissileCamView = 0;
  bool isMiniGun = true;
  bool isMissile = false;
  bool isHomingMissile = false;
  engine::Ref<InGameController> inGameController;
  engine::Ref<InputController> inputController;

private:
  void ShowSelection();

  static inline engine::LookedUpWhenGone<AirsStrikeWeaponsController> _instance;
};

}  // namespace game
