/*
 * Walks up from the object through its parents, prepending each owner's name so the root comes
 * first.
 */
#include "app/object_path.h"

#include "engine/core/game_object.h"

namespace app {

std::string PathOf(const engine::GameObject* object) {
  if (object == nullptr) return {};
  std::string path = object->name;
  for (const engine::Transform* t = object->transform().Parent(); t != nullptr; t = t->Parent()) {
    path = t->Owner().name + "/" + path;
  }
  return path;
}

}  // namespace app
