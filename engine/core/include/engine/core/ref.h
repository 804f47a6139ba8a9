#pragma once
// Weak references to scene things. A Ref reads as empty once its target is destroyed, which is
// how "if it still exists" is written everywhere.
#include "engine/core/object.h"

namespace engine {

class GameObject;
class Component;

// Type-erased part of a reference, used by field visitors (loading, dumping, template copies).
class RefBase {
public:
  Object* GetObject() const { return object != nullptr && Object::IsAlive(id) ? object : nullptr; }
  explicit operator bool() const { return GetObject() != nullptr; }
  void Reset() {
    object = nullptr;
    id = {};
  }
  // Points at `target` without a type check: for loaders, which check the kind first.
  void SetObject(Object* target) { Assign(target); }

protected:
  RefBase() = default;
  explicit RefBase(Object* target) { Assign(target); }
  void Assign(Object* target) {
    object = target;
    id = target != nullptr ? target->Id() : ObjectId{};
  }

private:
  Object* object = nullptr;
  ObjectId id;
};

template <class T>
class Ref : public RefBase {
public:
  Ref() = default;
  Ref(T* target) : RefBase(target) {}  // NOLINT: implicit on purpose, like a pointer
  Ref& operator=(T* target) {
    Assign(target);
    return *this;
  }

  // The target, or nullptr if it never was set or has been destroyed.
  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  bool operator==(const T* other) const { return Get() == other; }
};

}  // namespace engine
