/*
 * Switches an enemy's renderers between their own materials and one shared replacement when
 * InputController raises its FLIR events. Start gathers the renderers and remembers their
 * materials in lists matched by index, and both event handlers work from those lists. The Enemy
 * field picks the pair of lists: one for soldiers, the other for every other type.
 */
#include "game/enemies/enemy_materials_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "game/player/flir_effect_controller.h"
#include "game/player/input_controller.h"

namespace game {

namespace {

// The renderers of `root` and its active descendants, with each one's own material in order.
template <class R>
void Collect(const engine::GameObject& root, std::vector<engine::Ref<R>>& renderers,
             std::vector<engine::Ref<engine::Material>>& materials) {
  std::vector<R*> found;
  root.GetComponentsInChildren(found);
  renderers.assign(found.begin(), found.end());
  // Emptied and refilled in the order of the renderers, so that entry k of both lists belongs
  // together. This has to run before any swap, or the replacement would be remembered as the
  // original.
  materials.clear();
  for (const R* renderer : found) materials.push_back(renderer->material);
}

// Gives each renderer still there `material` (or, when null, its remembered one).
template <class R>
void Apply(const std::vector<engine::Ref<R>>& renderers, const std::vector<engine::Ref<engine::Material>>& remembered,
           const engine::Ref<engine::Material>* material) {
  for (size_t k = 0; k < renderers.size(); ++k) {
    R* renderer = renderers[k].Get();
    // A destroyed renderer is skipped without shifting the index: with three renderers and the
    // second gone, the first and third still get materials 0 and 2.
    if (renderer == nullptr) continue;
    // Null here means no pointer was passed, which asks for a restore; a pointer to an empty
    // reference would still be assigned.
    if (material != nullptr) {
      renderer->material = *material;
    } else if (k < remembered.size()) {
      renderer->material = remembered[k];
    }
  }
}

}  // namespace

void EnemyMaterialsController::OnEnable() {
  InputController::FlirEffect.Subscribe(this, &EnemyMaterialsController::EnemyMaterialChange);
  InputController::FlirEffectDisable.Subscribe(this, &EnemyMaterialsController::EnemyDefaultMaterial);
}

// Mirrors OnEnable pair by pair, so a disabled component no longer receives either event.
void EnemyMaterialsController::OnDisable() {
  InputController::FlirEffect.Unsubscribe(this, &EnemyMaterialsController::EnemyMaterialChange);
  InputController::FlirEffectDisable.Unsubscribe(this, &EnemyMaterialsController::EnemyDefaultMaterial);
}

void EnemyMaterialsController::Start() {
  inputController = InputController::instance();
  flirEffectController = FlirEffectController::instance();
  if (Enemy == EnemyType::Soldier) {
    Collect(gameObject(), skinnedMeshRenderer, DefaultMaterial);
  } else {
    Collect(gameObject(), TankMeshRenderer, TankDefaultMaterial);
  }
  // The effect may already be on when this object starts, with its event long past, so the state
  // is checked once here, after the originals have been remembered.
  const InputController* input = inputController.Get();
  if (input != nullptr && input->isFlirEffect) EnemyMaterialChange();
}

void EnemyMaterialsController::EnemyMaterialChange() {
  if (Enemy == EnemyType::Soldier) {
    Apply(skinnedMeshRenderer, DefaultMaterial, &BlackAndWhiteMaterial);
  } else {
    Apply(TankMeshRenderer, TankDefaultMaterial, &BlackAndWhiteMaterial);
  }
}

// Passing null makes Apply put back the materials remembered by Start. Repeated calls give the
// same result, since the remembered list is not changed.
void EnemyMaterialsController::EnemyDefaultMaterial() {
  if (Enemy == EnemyType::Soldier) {
    Apply(skinnedMeshRenderer, DefaultMaterial, nullptr);
  } else {
    Apply(TankMeshRenderer, TankDefaultMaterial, nullptr);
  }
}

const engine::MethodTable* EnemyMaterialsController::GetMethods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<EnemyMaterialsController>({
      {"EnemyMaterialChange", &EnemyMaterialsController::EnemyMaterialChange},
      {"EnemyDefaultMaterial", &EnemyMaterialsController::EnemyDefaultMaterial},
  });
  return &table;
}

void EnemyMaterialsController::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "Enemy", Enemy);
  engine::Visit(v, "skinnedMeshRenderer", skinnedMeshRenderer);
  engine::Visit(v, "DefaultMaterial", DefaultMaterial);
  engine::Visit(v, "TankMeshRenderer", TankMeshRenderer);
  engine::Visit(v, "TankDefaultMaterial", TankDefaultMaterial);
  engine::Visit(v, "BlackAndWhiteMaterial", BlackAndWhiteMaterial);
  engine::Visit(v, "isDefaultMaterial", isDefaultMaterial);
}

}  // namespace game
