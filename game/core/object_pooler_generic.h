#pragma once
// The scene's keyed effect pools: one pool per ObjectPoolType, filled when the scene starts and
// grown on demand where allowed. Copies are root objects of the scene, never destroyed here.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_singleton.h"

namespace game {

enum class ObjectPoolType : int32_t {
  DroneTruckExplosion = 0,
  MuzzleFlash = 1,
  TankFireBullet = 2,
  Artillary_Tank_Bullet_Fire_Muzzle_Flash = 3,
  Artillary_Tank_Missile_Fire_Muzzle_Flash = 4,
  Artillary_Enemies_Ai_WW2 = 5,
  Artillary_Enemies_Ai_Helicopter = 6,
};

}  // namespace game

template <>
struct engine::EnumNames<game::ObjectPoolType> {
  static constexpr std::string_view names[] = {"DroneTruckExplosion",
                                               "MuzzleFlash",
                                               "TankFireBullet",
                                               "Artillary_Tank_Bullet_Fire_Muzzle_Flash",
                                               "Artillary_Tank_Missile_Fire_Muzzle_Flash",
                                               "Artillary_Enemies_Ai_WW2",
                                               "Artillary_Enemies_Ai_Helicopter"};
  static constexpr int values[] = {0, 1, 2, 3, 4, 5, 6};
};

namespace game {

struct ObjectPool {
  ObjectPoolType m_pooledObjectType = ObjectPoolType::DroneTruckExplosion;  // the key
  engine::Ref<engine::GameObject> m_pooledObject;                           // the template
  int m_pooledAmount = 0;                                                   // copies made at start
  float m_deactivateTime = 0.0f;  // [s] game time a copy made on demand stays on
  bool m_willGrow = false;        // may make more copies when all are in use
  // Visibility flags for the copies; authored and kept, the engine has no such flags to apply.
  int m_hideFlags = 0;
  std::vector<engine::Ref<engine::GameObject>> m_pooledObjects;  // the copies

  void VisitFields(engine::FieldVisitor& v);
};

class ObjectPoolerGeneric : public engine::Behaviour {
public:
  // The first ObjectPoolerGeneric created while none is live; later ones are not the instance.
  static ObjectPoolerGeneric* Instance() { return _Instance.Get(); }

  void Awake() override;
  // Fills every pool with m_pooledAmount inactive copies, in list order.
  void Start() override;

  // An inactive copy of the pool for `objPoolType` (the caller switches it on), a new copy
  // when all are in use and the pool may grow, or nullptr (no such pool, or all in use). Copies
  // made stay in service when the template is gone; only new ones need it.
  engine::GameObject* GetPooledObject(ObjectPoolType objPoolType);
  // Switches `obj` off after `time` seconds of game time.
  engine::Routine Deactivator(engine::Ref<engine::GameObject> obj, float time);

  void VisitFields(engine::FieldVisitor& v) override;

  std::vector<ObjectPool> objectsToPool;

private:
  engine::GameObject& MakeCopy(const ObjectPool& pool);
  // Whether the pool's template is there to copy; logs an error when it is gone.
  bool HasTemplate(const ObjectPool& pool) const;

  static inline engine::FirstOneWins<ObjectPoolerGeneric> _Instance;
};

}  // namespace game
