#pragma once
// The drone level's holder of the tank explosion sound. The first one started stays; a later
// one removes itself.
#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"

namespace game {

class DroneAudioController : public engine::Behaviour {
public:
  static DroneAudioController* Instance() { return _instance.Peek(); }

  void Start() override;

  void VisitFields(engine::FieldVisitor& v) override;

  std::string TankBlownSound;  // audio clip asset

private:
  static inline engine::FirstOneWins<DroneAudioController> _instance;
};

}  // namespace game
