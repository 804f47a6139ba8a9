#pragma once
// The "one instance per scene" rule of managers and screens: the instance is set when the
// component is created; when it is empty or destroyed, the first active T in the loaded scenes
// is looked up and cached (there may be none).
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

template <class T>
class SceneSingleton {
public:
  // The instance, or nullptr when none exists.
  T* Get() {
    if (!cached && World::HasCurrent()) cached = World::Current().FindObjectOfType<T>();
    return cached.Get();
  }
  void Set(T* instance) { cached = instance; }
  // The cached instance without a lookup (may be empty).
  T* Peek() const { return cached.Get(); }

private:
  Ref<T> cached;
};

}  // namespace engine
