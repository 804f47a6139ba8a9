#pragma once
// An object's "/"-path from its root, as scripts and the event log name objects.
#include <string>

namespace engine {
class GameObject;
}

namespace app {

// "Wave1/Gate/SoldierRifle"; "" for none.
std::string PathOf(const engine::GameObject* object);

}  // namespace app
