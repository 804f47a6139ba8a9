#pragma once
// Which system of one kind (physics, navigation, animation) serves which world. Systems live
// beside their world, made and destroyed by its owner; components and game code find them
// through the world. The one made last for a world is that world's. Main thread only.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/world.h"

namespace engine {

template <class System>
class WorldSystems {
public:
  // Lists `system` for `world` until Remove; when the world has one already, an error line
  // (naming `kind`) says the new one takes over.
  static void Add(const World& world, System& system, std::string_view kind) {
    if (Of(world) != nullptr) {
      Log::Error(std::string(kind) + ": the world already has one; this one takes over from now on");
    }
    List().emplace_back(&world, &system);
  }
  static void Remove(const System& system) {
    std::erase_if(List(), [&system](const auto& entry) { return entry.second == &system; });
  }
  // The system of `world`, or nullptr.
  static System* Of(const World& world) {
    const auto& list = List();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (it->first == &world) return it->second;
    }
    return nullptr;
  }
  // The system of World::Current(), or nullptr.
  static System* Current() { return World::HasCurrent() ? Of(World::Current()) : nullptr; }

private:
  static std::vector<std::pair<const World*, System*>>& List() {
    static std::vector<std::pair<const World*, System*>> list;
    return list;
  }
};

}  // namespace engine
