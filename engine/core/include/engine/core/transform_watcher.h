#pragma once
// How the one system per world that keeps copies of poses (the physics) hears of their changes,
// so that it reads again only the transforms that moved (Transform::Watch).
#include <cstdint>

namespace engine {

struct TransformWatcher {
  void* self = nullptr;
  // The transform watched under `key` moved or was re-parented (or, for a watch with parents,
  // one above it was).
  void (*moved)(void* self, uint32_t key) = nullptr;
  // The transform watched under `key` is being destroyed; the key is free from now on.
  void (*gone)(void* self, uint32_t key) = nullptr;
};

}  // namespace engine
