#pragma once
// A vehicle that tank shells destroy (the trucks of tank levels): each shell hit on its damage
// layer removes damageAmount; the hit that takes it to 0 or below leaves destroyPrefab in its
// place. The tank kit's shell calls OnShellHit with what it struck.
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

namespace game {

class CustomDamage : public engine::Behaviour {
public:
  // The most recently created one.
  static CustomDamage* instance() { return _instance.Get(); }

  void Awake() override { _instance.Claim(this); }
  // Looks up the damage layer by name and starts at full health.
  void Start() override;

  // One hit; nothing once destroyed.
  void GiveDamage();
  // The shell's hook: the CustomDamage on `struck` or its parents takes a hit when `struck` lies
  // on its damage layer.
  static void OnShellHit(engine::GameObject& struck);

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  std::string damageLayerName;
  int damageLayerIndex = 0;
  float totalHealth = 0.0f;
  float healthLeft = 0.0f;
  float damageAmount = 0.0f;  // per hit
  engine::Ref<engine::GameObject> destroyPrefab;

private:
  static inline engine::LastOneWins<CustomDamage> _instance;
};

}  // namespace game
