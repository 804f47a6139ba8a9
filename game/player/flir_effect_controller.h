#pragma once
// Holds the global post-processing volume of the thermal view; the volume's object is active
// exactly while the view is on (InputController switches it).
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_singleton.h"

namespace game {

class FlirEffectController : public engine::Behaviour {
public:
  static FlirEffectController* instance() { return _instance.Get(); }
  void Awake() override { _instance.Claim(this); }

  void VisitFields(engine::FieldVisitor& v) override { engine::Visit(v, "GlobalVolume", GlobalVolume); }

  engine::Ref<engine::GameObject> GlobalVolume;  // scene object carrying the Volume

private:
  static inline engine::LastOneWins<FlirEffectController> _instance;
};

}  // namespace game
