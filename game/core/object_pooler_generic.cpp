/*
 * Keeps lists of reusable copies, one list per pool, and hands them out by type. Start fills the
 * lists with inactive copies; GetPooledObject then searches a list for a free copy, refills a slot
 * whose copy was destroyed, or grows the list if the pool allows it. No list records what is in
 * use: a copy is free when it is inactive, so switching it off is what returns it.
 */
#include "game/core/object_pooler_generic.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/core/world.h"

namespace game {

void ObjectPool::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "m_pooledObjectType", m_pooledObjectType);
  engine::Visit(v, "m_pooledObject", m_pooledObject);
  engine::Visit(v, "m_pooledAmount", m_pooledAmount);
  engine::Visit(v, "m_deactivateTime", m_deactivateTime);
  engine::Visit(v, "m_willGrow", m_willGrow);
  engine::Visit(v, "m_hideFlags", m_hideFlags);
  engine::Visit(v, "m_pooledObjects", m_pooledObjects);
}

void ObjectPoolerGeneric::Awake() {
  _Instance.Claim(this);  // a later pooler stays, without being the instance
}

void ObjectPoolerGeneric::Start() {
  for (ObjectPool& pool : objectsToPool) {
    // Entries that came in through VisitFields are dropped, so the list holds only copies made
    // here.
    pool.m_pooledObjects = {};
    if (!pool.m_pooledObject) {
      engine::Log::Error("ObjectPoolerGeneric on " + gameObject().name + ": the pool of type " +
                         std::to_string(static_cast<int>(pool.m_pooledObjectType)) +
                         " has no template; it stays empty");
      continue;
    }
    // Room for growth too, so a pool that grows a little does not reallocate at once.
    pool.m_pooledObjects.reserve(static_cast<size_t>(std::max(pool.m_pooledAmount, 0)) * 2);
    for (int i = 0; i < pool.m_pooledAmount; ++i) {
      engine::GameObject& copy = MakeCopy(pool);
      copy.SetActive(false);
      pool.m_pooledObjects.emplace_back(&copy);
    }
  }
}

engine::GameObject* ObjectPoolerGeneric::GetPooledObject(ObjectPoolType objPoolType) {
  ObjectPool* pool = nullptr;
  for (ObjectPool& candidate : objectsToPool) {
    // The first match wins, so a second pool of the same type is filled at start but never handed
    // out.
    if (candidate.m_pooledObjectType == objPoolType) {
      pool = &candidate;
      break;
    }
  }
  if (pool == nullptr) return nullptr;
  for (engine::Ref<engine::GameObject>& entry : pool->m_pooledObjects) {
    engine::GameObject* object = entry.Get();
    if (object == nullptr) {
      // A copy someone destroyed is replaced in its slot, while there is a template to copy.
      if (!HasTemplate(*pool)) continue;
      engine::GameObject& copy = MakeCopy(*pool);
      copy.SetActive(false);
      entry = &copy;
      // Only copies made during a request get this timer; one found inactive below is returned
      // without it, and whoever uses it must see that it goes off.
      StartCoroutine(Deactivator(&copy, pool->m_deactivateTime));
      return &copy;
    }
    // Tests the whole hierarchy, so a copy that is itself on but sits under an inactive parent
    // also counts as free.
    if (!object->activeInHierarchy()) return object;
  }
  // Reached only when the list offers no free copy. A fixed pool of 3 with all 3 active returns
  // null here.
  if (!pool->m_willGrow || !HasTemplate(*pool)) return nullptr;
  engine::GameObject& copy = MakeCopy(*pool);
  StartCoroutine(Deactivator(&copy, pool->m_deactivateTime));
  pool->m_pooledObjects.emplace_back(&copy);
  return &copy;
}

bool ObjectPoolerGeneric::HasTemplate(const ObjectPool& pool) const {
  if (pool.m_pooledObject) return true;
  engine::Log::Error("ObjectPoolerGeneric on " + gameObject().name + ": the pool of type " +
                     std::to_string(static_cast<int>(pool.m_pooledObjectType)) +
                     " has lost its template; it makes no more copies");
  return false;
}

// Takes a Ref rather than a plain pointer, because the object may be destroyed during the wait;
// the check afterwards then skips it.
engine::Routine ObjectPoolerGeneric::Deactivator(engine::Ref<engine::GameObject> obj, float time) {
  co_await engine::Wait(time);
  if (engine::GameObject* object = obj.Get()) object->SetActive(false);
}

// Dereferences the template unchecked, so callers must first make sure it is there.
engine::GameObject& ObjectPoolerGeneric::MakeCopy(const ObjectPool& pool) {
  return gameObject().world().Instantiate(*pool.m_pooledObject);
}

void ObjectPoolerGeneric::VisitFields(engine::FieldVisitor& v) { engine::Visit(v, "objectsToPool", objectsToPool); }

}  // namespace game
