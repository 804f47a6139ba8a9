/*
 * Passes an event name straight on to the platform's analytics log.
 */
#include "game/ads/fire_base_controller.h"

#include "platform/analytics/analytics.h"

namespace game {

void FireBaseController::CustomEvent(std::string_view eventName) { platform::Analytics::LogEvent(eventName); }

}  // namespace game
