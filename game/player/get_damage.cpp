/*
 * Tracks a unit's health and carries out its death. Damage calls only lower the health and refresh
 * the displays; Update notices when it has run out and calls Die, which unregisters the unit,
 * spawns the wreck and effects, sends the blast and destroys the object. Blast damage reaches
 * other units by message, so they die in their own Update.
 */
#include "game/player/get_damage.h"

#include <array>
#include <span>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/slider.h"
#include "game/core/pool_manager.h"
#include "game/core/script_localization.h"
#include "game/enemies/drone_enemy_ai_manager.h"

namespace game {
namespace {

// The most colliders one blast can handle.
constexpr std::size_t kBlastRoom = 256;

}  // namespace

void GetDamage::Start() {
  // The health set in the scene becomes the maximum, so a unit set to 80 starts with a full bar:
  // 80 / 80 = 1.
  maxHealth = health;
  if (engine::Slider* slider = healthSlider.Get()) {
    slider->SetMaxValue(health);
    slider->SetValue(health);
  }
  const std::optional<engine::Shader> shader = SpriteFillBar::FindShader();
  if (!shader) return;
  if (engine::MeshRenderer* sprite = healthbarSprite.Get()) {
    healthbar.GiveTo(*sprite, *shader);
    FillAmount(health / maxHealth);
  }
  navMeshAgent = gameObject().GetComponent<engine::NavMeshAgent>();
}

void GetDamage::Damage(float damage) {
  // Health isn't clamped: 30 minus 100 leaves -70, which is why Update tests for 0 or below.
  // Several hits before the next Update still cause one death.
  health -= damage;
  if (engine::Slider* slider = healthSlider.Get()) slider->SetValue(health);
  if (healthbarSprite) FillAmount(health / maxHealth);
}

void GetDamage::DamageWithRadius(float damage) {
  // The wider radius stays even if this hit doesn't kill, so a later death from plain Damage also
  // blasts 10 m.
  radius = kWideRadius;
  Damage(damage);
}

void GetDamage::Update() {
  if (health <= 0.0f) Die();
}

void GetDamage::Die() {
  engine::GameObject& self = gameObject();
  engine::Log::Info("unit_destroyed " + self.name);
  if (DroneEnemyAIManager* registry = DroneEnemyAIManager::Instance()) {
    // The second argument is true for a unit that does not carry the enemy tag.
    registry->Remove(self, self.tag() != ScriptLocalization::EnemyTag);
  }
  if (navMeshAgent != nullptr) navMeshAgent->isStopped(true);
  const engine::Vec3 position = transform().Position();
  if (const engine::GameObject* wreck = spawnobject.Get()) {
    self.world().Instantiate(*wreck, position, transform().Rotation());
  }
  if (enemyType == DroneEnemyType::Truck || enemyType == DroneEnemyType::Tanks) {
    PoolManager* pools = PoolManager::Instance();
    // The pool is asked only if its first truck effect is set; otherwise the unit dies without
    // this explosion.
    if (pools != nullptr && !pools->TruckExplosionEffects.empty() && pools->TruckExplosionEffects[0]) {
      pools->ShowTruckExplosion(position);
    }
  }
  // The dying unit may lie in its own blast. That causes no recursion, because Damage never calls
  // Die.
  Blast();
  self.world().Destroy(self);
}

void GetDamage::Blast() {
  std::array<engine::Collider*, kBlastRoom> inBlast{};
  const int count = engine::Physics::OverlapSphere(transform().Position(), radius, inBlast);
  // Destruction is deferred, so receivers that die of the blast leave the list valid.
  for (engine::Collider* collider : std::span(inBlast.data(), static_cast<std::size_t>(count))) {
    engine::GameObject& other = collider->gameObject();
    // Objects with other tags, including the player's side, take nothing from the blast.
    if (other.tag() != ScriptLocalization::EnemyTag && other.tag() != ScriptLocalization::HitBoxTag) continue;
    other.SendMessage(ScriptLocalization::Damage, engine::MessageArg(kBlastDamage));
    other.SendMessage(ScriptLocalization::DamageFromTank, engine::MessageArg(kBlastDamage));
  }
}

const engine::MethodTable* GetDamage::GetMethods() const {
  // The first key is the same constant Blast sends, which is how one unit's blast reaches
  // another's Damage.
  static const engine::MethodTable table = engine::MethodTable::Of<GetDamage>({
      {ScriptLocalization::Damage, &GetDamage::Damage},
      {"DamageWithRadius", &GetDamage::DamageWithRadius},
  });
  return &table;
}

void GetDamage::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "health", health);
  engine::Visit(v, "maxHealth", maxHealth);
  engine::Visit(v, "spawnobject", spawnobject);
  engine::Visit(v, "enemyType", enemyType);
  engine::Visit(v, "radius", radius);
  engine::Visit(v, "explosionPower", explosionPower);
  engine::Visit(v, "healthSlider", healthSlider);
  engine::Visit(v, "healthbarSprite", healthbarSprite);
  engine::Visit(v, "_fillAmount", healthbar.fill);
}

}  // namespace game
