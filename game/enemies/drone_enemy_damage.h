#pragma once
// The damage receiver of an enemy vehicle, on its struck object: a missile's "DamageFromRocket"
// costs the vehicle 550 (one-tap missile) or 1100 (homing missile) of its Health. The hit that
// destroys it reports the kill at once, stops the vehicle and leaves a burning wreck: its
// renderers take the wreck material and the fire and smoke come on. 3 s later it reports its death
// to the waves (EnemyManager::CheckPrioritykillDelegates); 6 s after the hit the wreck is gone.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/enemies/enemy_damage_script.h"

namespace engine {
class Collider;
class Material;
}  // namespace engine

namespace game {

class NavMeshVehicleMovement;

class DroneEnemyDamage : public engine::Behaviour {
public:
  using Bodypart = EnemyDamageScript::Bodypart;

  static constexpr int kRocketDamage = 550;
  static constexpr int kHomingDamage = 1100;
  // [s] from the destroying hit to DestroyEnemyAI, and from there to the wreck's removal.
  static constexpr float kDestroyEnemyAIDelay = 3.0f;
  static constexpr float kDestroyDelay = 3.0f;

  // Without its vehicle it cannot take damage: it refuses to work.
  void Start() override;

  // The "DamageFromRocket" message: `hit` is the missile's box collider.
  void DamageFromRocket(engine::Collider* hit);
  // Damage by the tag of `hit`'s object: "Rocket" 550, "RocketHoming" 1100, others none.
  void OnRayCastDamageReceived(engine::Collider* hit);
  // Takes `damage` off the vehicle's Health; true when this hit destroyed it.
  bool healthDamage(int damage);
  // Takes the vehicle off the unit registry's list of its side.
  void RemoveFromList();
  static void SetLayerRecursively(engine::GameObject& go, int layerNumber);
  // Reports the death to the waves, removes this receiver, and the wreck 3 s later.
  void DestroyEnemyAI();
  void CheckPrioritykill();

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  bool isDead = false;
  engine::Ref<NavMeshVehicleMovement> navMeshVehicleMovement;  // the vehicle: health, identity, marker
  Bodypart bodypart = Bodypart::Body;
  engine::Ref<engine::Material> wreckMaterial;   // what every renderer of the vehicle shows once destroyed
  engine::Ref<engine::GameObject> wreckEffects;  // fire and smoke, switched on at the destroying hit

private:
  // Shows the burnt-out look and starts the fire and smoke.
  void BecomeWreck();

  // The vehicle's identity, kept from its movement component, which goes at the destroying hit.
  int enemyID = 0;
  bool countable = false;
};

}  // namespace game
