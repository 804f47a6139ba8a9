#pragma once
// The rules a scene singleton component keeps its static instance by. Each rule is one small
// template named after it; a component claims its place when it is created and its static
// accessor reads the place. An instance whose object was destroyed counts as absent.
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

// What the accessor answers when the instance is empty or its object destroyed.
enum class WhenGone {
  StaysEmpty,  // nullptr until a new instance claims the place
  LookedUp,    // the first active T in the loaded scenes, cached (there may be none)
};

template <class T, WhenGone whenGone>
class SingletonPlace {
public:
  // The instance, or nullptr when none exists.
  T* Get() {
    if constexpr (whenGone == WhenGone::LookedUp) {
      if (!cached && World::HasCurrent()) cached = World::Current().FindObjectOfType<T>();
    }
    return cached.Get();
  }
  // The instance without a lookup (may be empty).
  T* Peek() const { return cached.Get(); }

protected:
  Ref<T> cached;
};

// Each new instance replaces the one before.
template <class T, WhenGone whenGone = WhenGone::StaysEmpty>
class LastOneWins : public SingletonPlace<T, whenGone> {
public:
  void Claim(T* instance) { this->cached = instance; }
};

// The first instance keeps the place while it lives. Claim returns false to a later one; the
// component says what a loser does (remove itself, or stay without being the instance).
template <class T, WhenGone whenGone = WhenGone::StaysEmpty>
class FirstOneWins : public SingletonPlace<T, whenGone> {
public:
  bool Claim(T* candidate) {
    if (T* live = this->cached.Get(); live != nullptr && live != candidate) return false;
    this->cached = candidate;
    return true;
  }
};

// The managers' and screens' usual rule: set at creation; when empty or destroyed, looked up
// again in the loaded scenes.
template <class T>
using LookedUpWhenGone = LastOneWins<T, WhenGone::LookedUp>;

}  // namespace engine
