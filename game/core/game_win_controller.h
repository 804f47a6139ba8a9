#pragma once
// The win screen: pays the level reward and shows a congratulation before the results panel.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/scene_singleton.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "platform/tween/tween_animation.h"

namespace game {

class GameWinController : public engine::Behaviour {
public:
  static constexpr int kLevelReward = 100;    // coins for every won level
  static constexpr double kBannerHold = 2.0;  // [s] the banner stays after its tween

  static GameWinController* instance() { return _instance.Get(); }
  void Awake() override { _instance.Claim(this); }
  void OnEnable() override;
  void OnDisable() override;

  // Pays the reward, shows it and the new balance, then the banner and the results panel; the
  // panel offers "next" only when the level table has a level after this one.
  void display();
  void hide();

  void VisitFields(engine::FieldVisitor& v) override;

  // Raised with the coin balance before and after the reward is paid (the headless event log
  // listens).
  static inline engine::Event<int, int> rewardPaid;

  // The congratulation banner, shown for its time: a backdrop over the whole screen, and under it
  // the object whose tween pops the congratulation in. Without one, the tween's object is shown.
  engine::Ref<engine::GameObject> congratsBanner;
  engine::Ref<platform::tween::TweenAnimation> congratsTextParent;  // pops the congratulation in
  engine::Ref<engine::Text> congratsText;
  engine::Ref<engine::Text> resultsCongratsText;  // the results panel repeats the congratulation
  std::vector<std::string> randomCongratsStrings;
  engine::Ref<engine::Text> levelRewardTxt;
  engine::Ref<engine::Text> totalGoldTxt;
  engine::Ref<engine::Canvas> containerGO;  // the results panel
  engine::Ref<engine::GameObject> nextButton;

private:
  engine::Routine DisplayCongratsText();
  engine::GameObject* Banner() const;
  void endedClicked() {}

  static inline engine::LookedUpWhenGone<GameWinController> _instance;
};

}  // namespace game
