#pragma once
// A destructible unit of a drone level (person, truck, tank or building, of either side): takes
// "Damage" with a number, shows its health on a slider and a sprite bar, and in the first frame
// its health is 0 or below leaves its wreck, a truck or tank explosion, and a blast that deals
// 100 to the enemies and hit boxes around it.
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "game/core/sprite_fill_bar.h"
#include "game/enemies/drone_enemy_enums.h"

namespace engine {
class MeshRenderer;
class NavMeshAgent;
class Slider;
}  // namespace engine

namespace game {

class GetDamage : public engine::Behaviour {
public:
  static constexpr int kBlastDamage = 100;
  static constexpr float kWideRadius = 10.0f;  // [m] of DamageWithRadius

  // Full health, the displays and the navigation agent; without the fill shader the sprite bar
  // and the agent stay unset (the unit still takes damage and dies).
  void Start() override;
  // The death, once health is 0 or below.
  void Update() override;

  // The "Damage" message: health minus `damage`, shown on both displays.
  void Damage(float damage);
  // Widens the death blast to 10 m, then as Damage.
  void DamageWithRadius(float damage);
  float FillAmount() const { return healthbar.FillAmount(); }
  void FillAmount(float value) { healthbar.FillAmount(value); }

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  float health = 100.0f;
  float maxHealth = 100.0f;                     // the starting health
  engine::Ref<engine::GameObject> spawnobject;  // template: the wreck
  DroneEnemyType enemyType = DroneEnemyType::Person;
  float radius = 5.0f;            // [m] of the death blast
  float explosionPower = 100.0f;  // not used
  engine::Ref<engine::Slider> healthSlider;
  engine::Ref<engine::MeshRenderer> healthbarSprite;
  engine::NavMeshAgent* navMeshAgent = nullptr;

private:
  void Die();
  void Blast();

  SpriteFillBar healthbar;
};

}  // namespace game
