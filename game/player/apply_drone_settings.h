#pragma once
// On the gunship rig: switches on the rig's orbit when it starts.
#include "engine/core/component.h"

namespace game {

class Apply_Drone_Settings : public engine::Behaviour {
public:
  void Start() override;
};

}  // namespace game
