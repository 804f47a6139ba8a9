#pragma once
// The scene's truck explosion effects, two of them, shown where a vehicle is destroyed. The
// effect objects switch themselves off (DeactivatePollingObject).
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

namespace game {

class PoolManager : public engine::Behaviour {
public:
  // The live instance, set when a PoolManager starts; empty once its object is destroyed.
  static PoolManager* Instance() { return _Instance.Get(); }

  // Becomes the instance, or removes itself when another PoolManager already is.
  void Start() override;

  // Moves entry 0 (if it is off, otherwise entry 1) to `point` and switches it on; nullptr
  // with an error line when the array lacks the entry.
  engine::GameObject* ShowTruckExplosion(engine::Vec3 point);

  void VisitFields(engine::FieldVisitor& v) override;

  std::vector<engine::Ref<engine::GameObject>> TruckExplosionEffects;  // entries 0 and 1 are used

private:
  static inline engine::FirstOneWins<PoolManager> _Instance;
};

}  // namespace game
