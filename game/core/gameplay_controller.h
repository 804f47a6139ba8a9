#pragma once
// Counts the enemies killed in the running level and wins the level when the count reaches the
// number of enemies its table entry places; fades the level in when it starts.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_singleton.h"
#include "platform/tween/tween_animation.h"

namespace game {

class GameplayController : public engine::Behaviour {
public:
  static constexpr double kFadeDelay = 1.5;            // [s] from the start to the fade
  static constexpr float kLevelCompletedDelay = 2.0f;  // [s] from the winning kill to the win

  static GameplayController* instance() { return _instance.Get(); }

  void Awake() override { _instance.Claim(this); }
  // Counts from 0 and fades the level in.
  void Start() override;

  // One enemy died; the kill that reaches the level's enemy count schedules LevelCompleted.
  void EnemyKilled();
  void LevelCompleted();

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Ref<platform::tween::TweenAnimation> fadeImg;  // on the full-screen fade image
  // Kills in the running level; reset only when a gameplay scene's controller starts.
  static inline int enemiesKilled = 0;

private:
  engine::Routine FadeImage();

  static inline engine::LookedUpWhenGone<GameplayController> _instance;
};

}  // namespace game
