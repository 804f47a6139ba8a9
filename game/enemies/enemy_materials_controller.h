#pragma once
// Swaps an enemy's materials for the thermal one while the thermal view is on: soldiers through
// their skinned renderers, vehicles through their mesh renderers. Each renderer's own material is
// remembered when the enemy starts and given back when the view goes off.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace game {

class InputController;
class FlirEffectController;

class EnemyMaterialsController : public engine::Behaviour {
public:
  enum class EnemyType : int32_t { Soldier = 0, Tank = 1 };

  static EnemyMaterialsController* instance() { return _instance.Get(); }

  void Awake() override { _instance.Claim(this); }
  void OnEnable() override;
  void OnDisable() override;
  // Collects the renderers and their materials; an enemy made while the view is on turns thermal.
  void Start() override;

  void EnemyMaterialChange();
  void EnemyDefaultMaterial();

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  EnemyType Enemy = EnemyType::Soldier;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> skinnedMeshRenderer;
  std::vector<engine::Ref<engine::Material>> DefaultMaterial;  // skinnedMeshRenderer's own, in order
  std::vector<engine::Ref<engine::MeshRenderer>> TankMeshRenderer;
  std::vector<engine::Ref<engine::Material>> TankDefaultMaterial;  // TankMeshRenderer's own, in order
  engine::Ref<engine::Material> BlackAndWhiteMaterial;             // shown in thermal view
  bool isDefaultMaterial = false;
  engine::Ref<InputController> inputController;
  engine::Ref<FlirEffectController> flirEffectController;

private:
  static inline engine::LastOneWins<EnemyMaterialsController> _instance;
};

}  // namespace game

template <>
struct engine::EnumNames<game::EnemyMaterialsController::EnemyType> {
  static constexpr std::string_view names[] = {"Soldier", "Tank"};
  static constexpr int values[] = {0, 1};
};
