#pragma once
// The pause screen; it follows the play status by the pause and resume events alone.
#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "engine/ui/canvas.h"

namespace game {

class PauseController : public engine::Behaviour {
public:
  static PauseController* instance() { return _instance.Get(); }
  void Awake() override { _instance.Claim(this); }
  void OnEnable() override;
  void OnDisable() override;

  void display();
  void hide();

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Ref<engine::Canvas> containerGO;

private:
  void pauseClicked() { display(); }
  void resumeClicked() { hide(); }

  static inline engine::LookedUpWhenGone<PauseController> _instance;
};

}  // namespace game
