#pragma once
// A pool of copies of one effect template, owned by the component that fires: copies are made
// when it starts, handed out on request and switched off again after DeactiveTime seconds of
// real time. Copies are children of the pool's object and are never destroyed by the pool.
// Pending switch-offs are kept by one routine of the pool, so they last as routines do: through
// a disabled component, not through switching the pool's object off.
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

class PoolObject : public engine::Behaviour {
public:
  PoolObject() = default;
  explicit PoolObject(engine::Ref<engine::GameObject> source) : objectToPool(source) {}

  void Start() override;

  // The last copy if it is inactive, otherwise the first (in use or not), moved to the pose,
  // switched on and due off after DeactiveTime; nullptr when the pool has no copies.
  engine::GameObject* GetPooledObject(engine::Vec3 objectPosition, engine::Quat objectRotation);
  // Switches `pooledObject` off DeactiveTime seconds of real time from now (unaffected by the
  // time scale). Each call adds its own deadline; a deadline's routine that was stopped (the
  // pool's object switched off) takes its deadlines with it.
  void DeactiveObject(engine::GameObject& pooledObject);

  void VisitFields(engine::FieldVisitor& v) override;

  std::vector<engine::Ref<engine::GameObject>> _pooledObjects;  // the copies, in creation order
  engine::Ref<engine::GameObject> objectToPool;                 // the template
  int amountToPool = 5;                                         // copies made at start
  float DeactiveTime = 1.0f;                                    // [s] of real time a handed-out copy stays on

private:
  // One pending switch-off. One routine serves all deadlines instead of a routine per shot, so
  // steady firing allocates nothing.
  struct Deadline {
    engine::Ref<engine::GameObject> target;
    double realTime;  // [s] unscaled time at which it is due
  };
  // Switches off the copies that are due, each frame from the first hand-out on.
  engine::Routine SwitchOffWhenDue();
  void SwitchOffDue();

  std::vector<Deadline> deadlines;  // in request order; reserved at start
  engine::RoutineId switchOffs;     // the routine running SwitchOffWhenDue
};

}  // namespace game
