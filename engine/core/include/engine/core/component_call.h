#pragma once
// A call to a method of a component named by its type, through that component's method table:
// what script `call` lines and widget listeners authored in content do.
#include <string>
#include <string_view>

#include "engine/core/message_arg.h"

namespace engine {

class GameObject;

// Calls `method` of the first live component of type `componentType` on `object` with `arg`.
// Returns the fault, naming the object as `objectLabel`; empty when the call was made.
std::string CallComponentMethod(GameObject& object, std::string_view objectLabel, std::string_view componentType,
                                std::string_view method, const MessageArg& arg);

}  // namespace engine
