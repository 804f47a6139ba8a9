#pragma once
// The wave description of a level (asset records): chunks of enemy records with their behaviour
// settings, consumed by the level controller. Assets live as long as the content library.
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/core/field_visitor.h"
#include "game/core/ai_enums.h"
#include "game/core/modes.h"

namespace game {

// One enemy of a chunk.
class Enemies : public engine::Asset {
public:
  EnemyType soldierType = EnemyType::Soldier;  // which template is created
  game::EnemySoldierType EnemySoldierType = game::EnemySoldierType::Soldier;
  CustomStartState StartState = CustomStartState::Idle;
  CustomHitState HitState = CustomHitState::Scared;
  CustomAfterHitState AfterHitState = CustomAfterHitState::Shoot;
  game::WeaponType WeaponType = game::WeaponType::Assault;
  bool isFriendlyAI = false;    // a unit of the player's side
  float RpgAttackDelay = 0.0f;  // [s] between rocket attacks
  int Health = 0;               // maximum health
  bool Countable = false;       // reported with the enemy's death
  bool ActionCam = false;
  int EnemyID = 0;             // reported when the enemy dies
  float aiSensorRange = 0.0f;  // [m] detection range
  float killPower = 0.0f;      // damage of one shot
  bool isTankPatrolling = false;

  void VisitFields(engine::FieldVisitor& v) override;
};

struct LevelWallObjective {
  std::string levelWallObjectives;

  void VisitFields(engine::FieldVisitor& v) { engine::Visit(v, "levelWallObjectives", levelWallObjectives); }
};

// One wave.
struct LevelChunk {
  float DroneClampCameraRadius = 0.0f;  // [m] drone camera clamp while this chunk is active
  int TotalPriorityKill = 0;
  std::vector<engine::Ref<Enemies>> enemies;  // enemy records, same index as the chunk's placements
  std::vector<LevelWallObjective> LevelWallObjectives;

  void VisitFields(engine::FieldVisitor& v);
};

struct ObjectiveEnemies {
  std::vector<bool> _specificEnemieses;
  int index = 0;

  void VisitFields(engine::FieldVisitor& v);
};

class LevelData : public engine::Asset {
public:
  int levelID = 0;
  int levelNumber = 0;
  std::string levelName;
  std::string levelDescription;
  int RankAfterLevelComplete = 0;
  bool CanUseMachineGun = true;
  bool CanUseGriffinMissile = true;
  bool CanUseHomingMissile = true;
  game::ControlType controlType = ControlType::Sniper;
  std::vector<LevelChunk> chunk;  // the waves in order
  std::vector<std::string> levelUiObjectives;
  std::vector<ObjectiveEnemies> _ObjectiveEnemieses;
  int levelReward = 0;

  // Empties the objective list so it never carries over from an earlier run.
  void DataRecovery() { _ObjectiveEnemieses = {}; }

  void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
