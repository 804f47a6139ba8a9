/*
 * Start fills the health, OnShellHit finds the vehicle behind a struck object, and GiveDamage
 * takes the health down and swaps the vehicle for its wreck. The method table also offers
 * GiveDamage by name.
 */
#include "game/player/custom_damage.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace game {

void CustomDamage::Start() {
  damageLayerIndex = engine::LayerMask::NameToLayer(damageLayerName);
  healthLeft = totalHealth;
}

void CustomDamage::GiveDamage() {
  // With health 100 and 40 per hit, three hits leave 60, 20 and -20. The third destroys the
  // vehicle, and this check keeps a further hit from placing a second wreck.
  if (healthLeft <= 0.0f) return;
  healthLeft -= damageAmount;
  if (healthLeft > 0.0f) return;
  engine::GameObject& self = gameObject();
  if (const engine::GameObject* wreck = destroyPrefab.Get()) {
    self.world().Instantiate(*wreck, transform().Position(), transform().Rotation());
  }
  self.world().Destroy(self);
}

void CustomDamage::OnShellHit(engine::GameObject& struck) {
  CustomDamage* vehicle = struck.GetComponentInParent<CustomDamage>();
  if (vehicle == nullptr) return;
  engine::Log::Info("CustomDamage damage layer " + std::to_string(vehicle->damageLayerIndex));
  // The layer of the struck part decides, not the vehicle's own, so parts on other layers take
  // shells without harm.
  if (struck.layer == vehicle->damageLayerIndex) vehicle->GiveDamage();
}

const engine::MethodTable* CustomDamage::GetMethods() const {
  static const engine::MethodTable table =
      engine::MethodTable::Of<CustomDamage>({{"GiveDamage", &CustomDamage::GiveDamage}});
  return &table;
}

void CustomDamage::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "damageLayerName", damageLayerName);
  engine::Visit(v, "damageLayerIndex", damageLayerIndex);
  engine::Visit(v, "totalHealth", totalHealth);
  engine::Visit(v, "healthLeft", healthLeft);
  engine::Visit(v, "damageAmount", damageAmount);
  engine::Visit(v, "destroyPrefab", destroyPrefab);
}

}  // namespace game
