#pragma once
// Marks the object of the shoot button in the drone level's display; it has no behaviour.
#include "engine/core/component.h"

namespace game {

class ShootButton : public engine::Behaviour {};

}  // namespace game
