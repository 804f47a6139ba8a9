#pragma once
// The player and the level's units of a control-type scene: when the scene starts it chooses or
// creates the player by the level's control-type scene, puts it at the level's start and has
// the level table place the enemies and friendlies.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"
#include "engine/ui/image.h"

namespace game {

class LevelManager;
struct Levels;

class SceneReferences : public engine::Behaviour {
public:
  // Set by the object itself at creation; no lookup on demand.
  static SceneReferences* instance() { return _instance.Get(); }

  void Awake() override { _instance.Claim(this); }
  void Start() override;

  // Copies the position and rotation of `position` to playerMain; nothing if either is missing.
  void SetPlayerPosition(engine::Transform* position);

  void VisitFields(engine::FieldVisitor& v) override;

  // Tank and artillery levels: templates by inventory item; drone levels: [0] is the scene's
  // own player object.
  std::vector<engine::Ref<engine::GameObject>> playerPrefabs;
  engine::Ref<engine::GameObject> playerMain;  // the player of this level
  engine::Ref<LevelManager> levelManager;
  engine::Ref<engine::Image> healthBar;  // the on-screen health bar of vehicles that have one

private:
  // The player for `level`, or the authored playerMain when there is no choice to make.
  engine::GameObject* ChoosePlayer(const Levels& level) const;

  static inline engine::LastOneWins<SceneReferences> _instance;
};

}  // namespace game
