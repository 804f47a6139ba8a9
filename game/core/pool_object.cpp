#include "game/core/pool_object.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/field_visitor.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace game {
namespace {

// Deadlines held without allocating: one per copy handed out up to this many times within
// DeactiveTime; more than that grows the list once.
constexpr size_t kDeadlinesPerCopy = 4;

}  // namespace

void PoolObject::Start() {
  engine::GameObject* source = objectToPool.Get();
  if (source == nullptr) {
    if (amountToPool > 0)
      engine::Log::Error("PoolObject on " + gameObject().name + ": no objectToPool; the pool stays empty");
    return;
  }
  const size_t amount = static_cast<size_t>(std::max(amountToPool, 0));
  _pooledObjects.reserve(_pooledObjects.size() + amount);
  deadlines.reserve(std::max<size_t>(amount, 1) * kDeadlinesPerCopy);
  engine::World& world = gameObject().world();
  for (size_t i = 0; i < amount; ++i) {
    engine::GameObject& copy = world.Instantiate(*source, &transform());
    copy.SetActive(false);
    _pooledObjects.emplace_back(&copy);
  }
}

engine::GameObject* PoolObject::GetPooledObject(engine::Vec3 objectPosition, engine::Quat objectRotation) {
  if (_pooledObjects.empty()) return nullptr;
  // Only the last copy is looked at: it is used when free, otherwise the first one is.
  engine::GameObject* last = _pooledObjects.back().Get();
  engine::GameObject* chosen = last != nullptr && !last->activeSelf() ? last : _pooledObjects.front().Get();
  if (chosen == nullptr) return nullptr;  // the first copy was destroyed by someone else
  chosen->transform().SetPositionAndRotation(objectPosition, objectRotation);
  chosen->SetActive(true);
  DeactiveObject(*chosen);
  return chosen;
}

void PoolObject::DeactiveObject(engine::GameObject& pooledObject) {
  const bool running = gameObject().world().routines().IsRunning(switchOffs);
  // Deadlines left by a routine that was stopped went with it.
  if (!running) deadlines.clear();
  deadlines.push_back({&pooledObject, engine::Time::unscaledTime() + DeactiveTime});
  if (!running) switchOffs = StartCoroutine(SwitchOffWhenDue());
}

engine::Routine PoolObject::SwitchOffWhenDue() {
  // Kept waiting once started, even with no deadline left: a new routine for the next shot would
  // cost an allocation, and a pool fires again and again.
  for (;;) {
    co_await engine::NextFrame();
    SwitchOffDue();
  }
}

void PoolObject::SwitchOffDue() {
  const double now = engine::Time::unscaledTime();
  // Switching an object off runs its OnDisable callbacks, which may ask this pool for more; so
  // the walk covers the deadlines that existed when it began and reads them by index.
  const size_t count = deadlines.size();
  for (size_t i = 0; i < count && i < deadlines.size(); ++i) {
    if (deadlines[i].realTime > now) continue;
    engine::Ref<engine::GameObject> target = deadlines[i].target;
    deadlines[i].target.Reset();
    if (engine::GameObject* object = target.Get()) object->SetActive(false);
  }
  std::erase_if(deadlines, [](const Deadline& d) { return !d.target; });
}

void PoolObject::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "_pooledObjects", _pooledObjects);
  engine::Visit(v, "objectToPool", objectToPool);
  engine::Visit(v, "amountToPool", amountToPool);
  engine::Visit(v, "DeactiveTime", DeactiveTime);
}

}  // namespace game
