#pragma once
// The win screen: pays the level reward and shows a congratulation before the results panel.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_singleton.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace game {

class GameWinController : public engine::Behaviour {
public:
  static constexpr int kLevelReward = 100;  // coins for every won level

  static GameWinController* instance() { return _instance.Get(); }
  void Awake() override { _instance.Claim(this); }
  void OnEnable() override;
  void OnDisable() override;

  // Pays the reward, shows it and the new balance, then the banner and the results panel.
  void display();
  void hide();

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Ref<engine::GameObject> congratsTextParent;
  engine::Ref<engine::Text> congratsText;
  std::vector<std::string> randomCongratsStrings;
  engine::Ref<engine::Text> levelRewardTxt;
  engine::Ref<engine::Text> totalGoldTxt;
  engine::Ref<engine::Canvas> containerGO;

private:
  engine::Routine DisplayCongratsText();
  void endedClicked() {}

  static inline engine::LookedUpWhenGone<GameWinController> _instance;
};

}  // namespace game
