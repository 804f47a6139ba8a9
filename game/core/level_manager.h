#pragma once
// The gameplay scene's level table: adds the level's control-type scene and its layout scene when
// the scene starts and places the level's enemies and friendlies on request.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "game/core/level_records.h"

namespace game {

class LevelManager : public engine::Behaviour {
public:
  // Set by the object itself at creation; no lookup on demand.
  static LevelManager* instance() { return _instance.Get(); }

  void Awake() override { _instance.Claim(this); }
  void Start() override;

  // The level `level` of mode `mode`, or nullptr when the table has no such entry.
  const Levels* FindLevel(int mode, int level) const;
  // How many levels the table has for `mode` (levels 0 to LevelCount - 1).
  int LevelCount(Modes mode) const;
  // The current level's player start, or nullptr (no such level, or no start authored).
  engine::Transform* playerPosition() const;

  // Copies each enemy template at its position (no parent); unequal lists log an error and
  // create nothing.
  void InitializeEnemies();
  // The same for friendlies.
  void InitializeFriendlies();

  void VisitFields(engine::FieldVisitor& v) override;

  std::vector<ModesLevels> modesLevels;  // index = mode number
  int currentMode = 0;
  int currentLevel = 0;

private:
  static inline engine::LastOneWins<LevelManager> _instance;
};

}  // namespace game
