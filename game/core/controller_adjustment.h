#pragma once
// Fits the control-type scene to the level: shows and hides the player's item around cutscenes.
// Enemy vehicles take its instance when they start.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

namespace game {

class ApplicationController;
class DroneCameraController;

class ControllerAdjustment : public engine::Behaviour {
public:
  static ControllerAdjustment* instance() { return _instance.Get(); }

  void Awake() override { _instance.Claim(this); }
  // Takes the application controller's and the drone camera's instances.
  void Start() override;

  // Before and after cutscenes: shows, then hides, itemParent's object.
  void GamePLay();
  void CinematicsStartStat();

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Ref<engine::GameObject> itemRoot;
  engine::Ref<engine::GameObject> itemParent;
  engine::Ref<engine::GameObject> currentItem;
  engine::Ref<ApplicationController> _applicationController;
  engine::Ref<DroneCameraController> droneCameraController;
  bool isNewWaypoints = false;

private:
  static inline engine::LookedUpWhenGone<ControllerAdjustment> _instance;
};

}  // namespace game
