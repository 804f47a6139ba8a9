/*
 * Calls the methods bound to a widget event. For each listener, InvokeListeners resolves the
 * target object, lets Argument choose between the listener's fixed argument and the event's own
 * value, and calls the component method by name. A failed call is logged and the remaining
 * listeners still run.
 */
#include "engine/ui/ui_listener.h"

#include "engine/base/log.h"
#include "engine/core/component_call.h"
#include "engine/core/game_object.h"

namespace engine {

MessageArg UiListener::Argument(const MessageArg& eventValue) const {
  switch (argument) {
    case ListenerArgument::None: return {};
    case ListenerArgument::Int: return intArgument;
    case ListenerArgument::Float: return floatArgument;
    // The view points into this listener's own string, so the listener must outlive the use of the
    // argument; InvokeListeners ensures that with its copy of the list.
    case ListenerArgument::String: return std::string_view(stringArgument);
    case ListenerArgument::Bool: return boolArgument;
    case ListenerArgument::EventValue: return eventValue;
    case ListenerArgument::Object: return objectArgument.Get();
  }
  // Reached when the stored number matches no enumerator.
  return {};
}

void InvokeListeners(const std::vector<UiListener>& listeners, const GameObject& owner, std::string_view event,
                     const MessageArg& eventValue) {
  // A listener may change the list it is in (a widget destroyed, a listener rebound); a copy of
  // the list as the event began is called.
  const std::vector<UiListener> calls = listeners;  // NOLINT(performance-unnecessary-copy-initialization)
  for (const UiListener& listener : calls) {
    // A lambda, so the prefix is built only when there is something to log.
    auto where = [&] { return owner.name + " " + std::string(event) + ": "; };
    GameObject* target = listener.target.Get();
    if (target == nullptr) {
      Log::Error(where() + "the listener's target object is gone (" + listener.component + "." + listener.method + ")");
      continue;
    }
    std::string fault =
        CallComponentMethod(*target, target->name, listener.component, listener.method, listener.Argument(eventValue));
    if (!fault.empty()) Log::Error(where() + fault);
  }
}

}  // namespace engine
