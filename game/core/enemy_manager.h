#pragma once
// The level's enemy templates, the soldiers the level controller created, and the report through
// which a dying enemy tells its identifier.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

namespace game {

class EnemyAI;
class Enemies;

// Where a wave record's unit comes from: the manager's template field and its name.
struct UnitTemplate {
  const engine::Ref<engine::GameObject>* field = nullptr;  // nullptr: the record names no kind of unit
  const char* name = "";
};

// The heads-up marker of the drone levels' soldiers.
struct IndicatorType {
  std::string mainIndicator;  // sprite under content/

  void VisitFields(engine::FieldVisitor& v) { engine::Visit(v, "mainIndicator", mainIndicator); }
};

class EnemyManager : public engine::Behaviour {
public:
  // A dying enemy's identifier and whether it counts for its wave.
  using CheckPrioritykillDelegate = engine::Event<int, bool>;

  static EnemyManager* instance() { return _instance.Get(); }
  void Awake() override { _instance.Claim(this); }

  void VisitFields(engine::FieldVisitor& v) override;

  // The template a record's soldierType (and, for soldiers, EnemySoldierType) chooses.
  UnitTemplate TemplateFor(const Enemies& record) const;
  // Whether copies of `source` are units: soldier-type (EnemyAI) or vehicles (NavMeshVehicleMovement).
  static bool IsUnit(const engine::GameObject& source);

  // Templates.
  engine::Ref<engine::GameObject> soldierEnemy;
  engine::Ref<engine::GameObject> soldierRpg;
  engine::Ref<engine::GameObject> tankEnemy;
  engine::Ref<engine::GameObject> truckEnemy;
  engine::Ref<engine::GameObject> suvEnemy;
  engine::Ref<engine::GameObject> soldierFriend;
  IndicatorType drone;
  std::string sniperFriend;  // sprites
  std::string tankFriend;
  std::string droneFriend;
  int enemyCount = 0;
  std::vector<engine::Ref<EnemyAI>> enemies;  // every soldier the level controller created, in order

  // Raised by soldiers whose health runs out and by destroyed enemy vehicles.
  static inline CheckPrioritykillDelegate CheckPrioritykillDelegates;
  // Raised with the same report just before it, naming the unit that died (the headless event
  // log listens).
  static inline engine::Event<const engine::GameObject*, int, bool> killReported;

private:
  static inline engine::LookedUpWhenGone<EnemyManager> _instance;
};

}  // namespace game
