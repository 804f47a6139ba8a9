#pragma once
// A billboard: the object faces its target (the main camera unless the scene names another)
// every frame, and at once when created unless it belongs to an enemy.
#include "engine/core/component.h"

namespace game {

class LookAtCamera : public engine::Behaviour {
public:
  void Awake() override;
  void Update() override;

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Ref<engine::GameObject> Target;
  bool IsEnemy = false;
  engine::Ref<engine::GameObject> parent;  // kept for the scene; nothing reads it

private:
  void Face();
};

}  // namespace game
