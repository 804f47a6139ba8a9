#pragma once
// A registered holder on the camera; nothing reads it yet.
#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"

namespace game {

class CameraController : public engine::Behaviour {
public:
  static CameraController* instance() { return _instance.Get(); }
  void Awake() override { _instance.Claim(this); }

private:
  static inline engine::LookedUpWhenGone<CameraController> _instance;
};

}  // namespace game
