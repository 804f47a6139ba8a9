#pragma once
// The game's analytics entry point: every event is a bare name.
#include <string_view>

#include "engine/core/component.h"

namespace game {

class FireBaseController : public engine::Behaviour {
public:
  // Logs an analytics event named `eventName` without parameters.
  static void CustomEvent(std::string_view eventName);
};

}  // namespace game
