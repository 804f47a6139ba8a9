#pragma once
// Refills one weapon's ammunition bar, per frame: the missile bars always, the machine gun's
// only while another weapon is selected (the gun manages its own bar while it is in use).
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "game/player/weapons.h"

namespace game {

class minigun;

class HeatUpSlider : public engine::Behaviour {
public:
  static constexpr float kMissileRefill = 0.005f;   // [units per frame]
  static constexpr float kMachineGunRefill = 0.3f;  // [units per frame]

  void Awake() override;
  void Start() override;
  void Update() override;

  void VisitFields(engine::FieldVisitor& v) override;

  Weapons weaponType = Weapons::MachineGun;
  engine::Ref<engine::Slider> sliderComp;         // the slider on this object, taken at start
  engine::Ref<engine::GameObject> MachineGunObj;  // the gun's weapon object; from the gun when unset
  engine::Ref<minigun> Minigun;                   // fetched at creation
};

}  // namespace game
