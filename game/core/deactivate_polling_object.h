#pragma once
// Switches its own object off a fixed time after each time it is switched on; for pooled effects.
#include "engine/core/component.h"

namespace game {

class DeactivatePollingObject : public engine::Behaviour {
public:
  // Schedules "Deactivator" after Deactive_Time seconds of game time.
  void OnEnable() override;
  void Deactivator();

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  float Deactive_Time = 0.0f;  // [s] of game time
};

}  // namespace game
