/*
 * Keeps a scene's root list so that removal leaves a null hole instead of shifting entries, until
 * the next RootObjects call closes the holes and renumbers rootIndex.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

const std::vector<GameObject*>& Scene::RootObjects() const {
  if (gaps > 0) {
    std::erase(roots, nullptr);
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->rootIndex = i;
    gaps = 0;
  }
  return roots;
}

void Scene::AddRoot(GameObject& root) {
  root.rootIndex = roots.size();
  roots.push_back(&root);
}

void Scene::RemoveRoot(GameObject& root) {
  const size_t index = root.rootIndex;
  // A stale index, or one now held by another object, makes this a no-op.
  if (index >= roots.size() || roots[index] != &root) return;
  if (index + 1 == roots.size()) {
    roots.pop_back();
  } else {
    roots[index] = nullptr;
    ++gaps;
  }
}

}  // namespace engine
