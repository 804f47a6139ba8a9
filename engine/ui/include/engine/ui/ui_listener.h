#pragma once
// A listener of a widget event, bound in content: a method of a component on a target object,
// called through that component's method table with the argument bound here, or with the
// event's own value (a slider's new value, a toggle's new state), or a bound object (a method that
// works on a widget is given the widget's object).
//
//   {"target": "Gameplay/InputController", "component": "InputController",
//    "method": "OnWeaponButton", "argument": "Int", "intArgument": 2}
#include <string>
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/message_arg.h"

namespace engine {

enum class ListenerArgument { None, Int, Float, String, Bool, EventValue, Object };

template <>
struct EnumNames<ListenerArgument> {
  static constexpr std::string_view names[] = {"None", "Int", "Float", "String", "Bool", "EventValue", "Object"};
  static constexpr int values[] = {0, 1, 2, 3, 4, 5, 6};
};

struct UiListener {
  Ref<GameObject> target;
  std::string component;  // component type name on the target
  std::string method;     // a method of that component's method table
  ListenerArgument argument = ListenerArgument::None;
  int intArgument = 0;
  float floatArgument = 0.0f;
  std::string stringArgument;
  bool boolArgument = false;
  Ref<GameObject> objectArgument;  // nothing when it is gone

  // The argument of the call for an event that carries `eventValue`; it borrows this listener's text.
  MessageArg Argument(const MessageArg& eventValue) const;

  void VisitFields(FieldVisitor& v) {
    Visit(v, "target", target);
    Visit(v, "component", component);
    Visit(v, "method", method);
    Visit(v, "argument", argument);
    Visit(v, "intArgument", intArgument);
    Visit(v, "floatArgument", floatArgument);
    Visit(v, "stringArgument", stringArgument);
    Visit(v, "boolArgument", boolArgument);
    Visit(v, "objectArgument", objectArgument);
  }
};

// Calls each listener in order. A listener whose target is gone or whose call fails logs an
// error naming `owner` (the widget's object) and `event`; the others are still called.
void InvokeListeners(const std::vector<UiListener>& listeners, const GameObject& owner, std::string_view event,
                     const MessageArg& eventValue = {});

}  // namespace engine
