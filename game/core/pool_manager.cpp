/*
 * Shows explosions by moving one of two existing effect objects to the spot, creating nothing per
 * explosion.
 */
#include "game/core/pool_manager.h"

#include "engine/base/log.h"
#include "engine/core/field_visitor.h"
#include "engine/core/world.h"

namespace game {

void PoolManager::Start() {
  if (!_Instance.Claim(this)) engine::Destroy(*this);
}

engine::GameObject* PoolManager::ShowTruckExplosion(engine::Vec3 point) {
  engine::GameObject* first = !TruckExplosionEffects.empty() ? TruckExplosionEffects[0].Get() : nullptr;
  // Entry 1 is the fallback without a check of its own state: when both are on, it is moved to the
  // new point. An empty entry 0 also leads here.
  engine::GameObject* effect = first != nullptr && !first->activeSelf()
                                   ? first
                                   : (TruckExplosionEffects.size() > 1 ? TruckExplosionEffects[1].Get() : nullptr);
  if (effect == nullptr) {
    engine::Log::Error("PoolManager: TruckExplosionEffects lacks the entry to use; no explosion is shown");
    return nullptr;
  }
  // Positioned before being switched on, so the effect does not start at its previous place.
  effect->transform().SetPosition(point);
  effect->SetActive(true);
  return effect;
}

void PoolManager::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "TruckExplosionEffects", TruckExplosionEffects);
}

}  // namespace game
