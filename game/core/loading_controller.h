#pragma once
// The loading screen: a bar that fills before a scene change.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_singleton.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/core/modes.h"

namespace game {

class SceneMngmtController;

class LoadingController : public engine::Behaviour {
public:
  static LoadingController* instance() { return _instance.Get(); }
  void Awake() override { _instance.Claim(this); }
  void Start() override;

  // Shows the loading screen, fills the bar for TimeToLoad seconds, waits 0.5 s and loads `s`.
  void display(Scenes s);
  void hide();

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Ref<engine::Canvas> containerGO;
  float TimeToLoad = 2.0f;    // [s] bar length before a scene change
  float fakeLoadTime = 2.0f;  // [s] a loading screen without scene change
  engine::Ref<engine::Image> spinIcon;

private:
  engine::Routine SceneChange(Scenes s);
  SceneMngmtController* SceneManager();

  static inline engine::LookedUpWhenGone<LoadingController> _instance;
  engine::Ref<SceneMngmtController> _sceneMngmtController;
};

}  // namespace game
