#pragma once
// The fail screen.
#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace game {

class GameOverController : public engine::Behaviour {
public:
  static GameOverController* instance() { return _instance.Get(); }
  void Awake() override { _instance.Claim(this); }
  void OnEnable() override;
  void OnDisable() override;

  // Shows reward "0" and the coin balance, and the fail screen.
  void display();
  void hide();

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Ref<engine::Text> levelRewardTxt;
  engine::Ref<engine::Text> totalGoldTxt;
  engine::Ref<engine::Canvas> containerGO;

private:
  void endedClicked() {}

  static inline engine::LookedUpWhenGone<GameOverController> _instance;
};

}  // namespace game
