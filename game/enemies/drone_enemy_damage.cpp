/*
 * Turns missile hits into lost vehicle Health and runs the one-time destruction when that Health
 * is used up. A message enters at DamageFromRocket, the tag of the missile's object picks the
 * amount, and healthDamage applies it and tells whether this hit was the destroying one.
 * Destruction comes in two halves: healthDamage strips the vehicle at once, and DestroyEnemyAI,
 * invoked by name, finishes later. The copied enemyID and countable carry the vehicle's identity
 * across that gap.
 */
#include "game/enemies/drone_enemy_damage.h"

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/core/application_controller.h"
#include "game/core/enemy_manager.h"
#include "game/core/gameplay_controller.h"
#include "game/core/script_localization.h"
#include "game/enemies/drone_enemy_ai_manager.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/nav_mesh_vehicle_movement.h"
#include "platform/hudmarkers/marker_element.h"

namespace game {
namespace {

// [N] the push a destroyed vehicle's body gets.
constexpr engine::Vec3 kDeathPush{50.0f, 50.0f, 50.0f};

void ReportKill(const char* weapon) {
  engine::Log::Info(std::string("enemy is dead with ") + weapon);
  if (GameplayController* gameplay = GameplayController::instance()) gameplay->EnemyKilled();
}

}  // namespace

void DroneEnemyDamage::Start() {
  if (!navMeshVehicleMovement) Refuse("has no navMeshVehicleMovement, so its vehicle has no health to lose");
}

void DroneEnemyDamage::DamageFromRocket(engine::Collider* hit) { OnRayCastDamageReceived(hit); }

void DroneEnemyDamage::OnRayCastDamageReceived(engine::Collider* hit) {
  if (hit == nullptr) return;
  const std::string& tag = hit->gameObject().tag();
  if (tag == ScriptLocalization::RocketTag && healthDamage(kRocketDamage)) ReportKill("griffin");
  if (tag == ScriptLocalization::RocketHomingTag && healthDamage(kHomingDamage)) ReportKill("homing");
}

bool DroneEnemyDamage::healthDamage(int damage) {
  NavMeshVehicleMovement* vehicle = navMeshVehicleMovement.Get();
  // A wreck takes no more damage: without the isDead test each later missile would count another
  // kill and restart the sequence.
  if (isDead || vehicle == nullptr) return false;
  // Health is not held at zero. A vehicle with 1000 loses 550 to a one-tap missile and goes on
  // with 450; a second one brings it to -100 and falls through to the destruction below.
  vehicle->Health -= damage;
  if (vehicle->Health > 0) return false;

  engine::GameObject& self = gameObject();
  // Copied now because the movement component is destroyed below, while CheckPrioritykill needs
  // these values 3 s later.
  enemyID = vehicle->EnemyID;
  countable = vehicle->Countable;
  // Has to come before the component goes: RemoveFromList reads the side from it and does nothing
  // without it.
  if (ApplicationController::SelectedControlType == ControlType::Drone) RemoveFromList();
  isDead = true;
  engine::Log::Info("vehicle_destroyed " + self.name);
  if (platform::hudmarkers::MarkerElement* marker = vehicle->markerElement.Get()) {
    marker->DestroyCompassMarker();
    engine::Destroy(*marker);
  }
  if (NavMeshVehicleMovement* movement = self.GetComponentInParent<NavMeshVehicleMovement>()) {
    engine::Destroy(*movement);
  }
  if (engine::NavMeshAgent* agent = self.GetComponent<engine::NavMeshAgent>()) engine::Destroy(*agent);
  SetLayerRecursively(self, 0);
  // DroneEnemyAIManager collects by tag, so an untagged wreck is not added again by a later
  // FindEnemies.
  self.SetTag(ScriptLocalization::UntaggedTag);
  if (engine::Rigidbody* body = self.GetComponentInParent<engine::Rigidbody>()) {
    body->isKinematic = false;
    body->AddForce(kDeathPush);
  }
  BecomeWreck();
  Invoke("DestroyEnemyAI", kDestroyEnemyAIDelay);
  return true;
}

void DroneEnemyDamage::BecomeWreck() {
  // Both parts are optional and independent: without a material the renderers keep their look, and
  // the effects still come on.
  if (engine::Material* burnt = wreckMaterial.Get()) {
    std::vector<engine::Renderer*> renderers;
    gameObject().GetComponentsInChildren(renderers);
    for (engine::Renderer* renderer : renderers) renderer->material = burnt;
  }
  if (engine::GameObject* effects = wreckEffects.Get()) effects->SetActive(true);
}

void DroneEnemyDamage::RemoveFromList() {
  const NavMeshVehicleMovement* vehicle = navMeshVehicleMovement.Get();
  if (DroneEnemyAIManager* registry = DroneEnemyAIManager::Instance(); registry != nullptr && vehicle != nullptr) {
    registry->Remove(gameObject(), vehicle->IsFriendlyAI);
  }
}

void DroneEnemyDamage::SetLayerRecursively(engine::GameObject& go, int layerNumber) {
  EnemyAI::SetLayerRecursively(go, layerNumber);
}

void DroneEnemyDamage::DestroyEnemyAI() {
  // The events are raised while the object still exists, so killReported can hand its listeners a
  // valid pointer.
  CheckPrioritykill();
  engine::Destroy(*this);
  engine::Destroy(gameObject(), kDestroyDelay);
}

void DroneEnemyDamage::CheckPrioritykill() {
  EnemyManager::killReported.Raise(&gameObject(), enemyID, countable);
  EnemyManager::CheckPrioritykillDelegates.Raise(enemyID, countable);
}

const engine::MethodTable* DroneEnemyDamage::GetMethods() const {
  // Invoke and the missile's message reach the methods by these names, so an entry and its callers
  // must be renamed together.
  static const engine::MethodTable table = engine::MethodTable::Of<DroneEnemyDamage>({
      {ScriptLocalization::DamageFromRocket, &DroneEnemyDamage::DamageFromRocket},
      {"DestroyEnemyAI", &DroneEnemyDamage::DestroyEnemyAI},
  });
  return &table;
}

void DroneEnemyDamage::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "isDead", isDead);
  engine::Visit(v, "navMeshVehicleMovement", navMeshVehicleMovement);
  engine::Visit(v, "bodypart", bodypart);
  engine::Visit(v, "wreckMaterial", wreckMaterial);
  engine::Visit(v, "wreckEffects", wreckEffects);
}

}  // namespace game
