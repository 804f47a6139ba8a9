#pragma once
// Components belong to one game object. Behaviours add the enabled flag and the callbacks of
// the loop; a game component overrides only the callbacks it uses, and only those are called.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine_scheduler.h"

namespace engine {

class GameObject;
class Transform;
class FieldVisitor;
class MethodTable;
class Collider;
struct Collision;
struct TypeInfo;

class Component : public Object {
public:
  Component() = default;
  // Copies the fields; the copy belongs to no object until AddCopy attaches it.
  Component(const Component& other) : Object(other) {}
  ~Component() override = default;

  GameObject& gameObject() const { return *owner; }
  Transform& transform() const;
  // The registered type of this component (set when it is attached).
  const TypeInfo& Type() const { return *typeInfo; }

  // Serialised fields by name: loading, dumping, validation and template copies.
  virtual void VisitFields(FieldVisitor&) {}
  // Methods callable by name (messages, delayed calls, animation events); none by default.
  virtual const MethodTable* GetMethods() const { return nullptr; }
  // Called once when Destroy marks it (or its object), before its OnDisable at the end of the
  // frame: engine components let their systems drop them from the next step on.
  virtual void OnDestroyRequested() {}

  // Destroy was called on it or its object; it gets no more callbacks.
  bool IsDestroying() const { return destroying; }
  // It refused to work (Behaviour::Refuse); it gets no more callbacks, messages or named calls.
  bool IsRefused() const { return refused; }

private:
  friend class GameObject;
  friend class World;
  friend class Behaviour;
  GameObject* owner = nullptr;
  const TypeInfo* typeInfo = nullptr;
  bool awoken = false;
  bool destroying = false;
  bool refused = false;
};

// Which loop callbacks a behaviour type overrides; found at compile time when it is added.
enum CallbackBits : uint32_t {
  kAwake = 1u << 0,
  kOnEnable = 1u << 1,
  kStart = 1u << 2,
  kUpdate = 1u << 3,
  kFixedUpdate = 1u << 4,
  kLateUpdate = 1u << 5,
  kOnDisable = 1u << 6,
  kOnDestroy = 1u << 7,
  kOnTriggerEnter = 1u << 8,
  kOnTriggerExit = 1u << 9,
  kOnCollisionEnter = 1u << 10,
};

class Behaviour : public Component {
public:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

  bool enabled() const { return enabled_; }
  // Enabling on an active object calls OnEnable; disabling calls OnDisable. A refused behaviour
  // cannot be enabled again (an error is logged).
  void enabled(bool value);

  // For a behaviour that cannot work, typically because its Awake or Start found a part it needs
  // missing: logs "<type> on '<object>' <reason>; it is switched off" as an error and switches it
  // off for good. Its routines and delayed calls end, and from then on it gets no loop or physics
  // callbacks, messages, named or delayed calls and starts no routines, so none of its code runs
  // on the state it could not set up. Call it and return.
  void Refuse(std::string_view reason);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // The loop's callbacks, public so the world can see which a type overrides.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  uint32_t Callbacks() const { return callbacks; }

  // Routines run until they end, are stopped, or this object is destroyed or deactivated.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId routine);
  void StopAllCoroutines();

  // Named delayed calls in game time, by a method of GetMethods(); an unknown name is logged.
  void Invoke(std::string_view methodName, float delay);
  void InvokeRepeating(std::string_view methodName, float delay, float repeatRate);
  void CancelInvoke(std::string_view methodName);
  void CancelInvoke();
  bool IsInvoking(std::string_view methodName) const;

  // Callback bits of T, from which of the callbacks T (or a base below Behaviour) overrides.
  template <class T>
  static constexpr uint32_t CallbacksOf();

private:
  friend class GameObject;
  friend class World;
  // "<type> on '<object>'", for log lines.
  std::string Describe() const;

  bool enabled_ = true;
  bool started = false;
  bool enableCalled = false;  // OnEnable ran and OnDisable did not yet
  uint32_t callbacks = 0;
};

template <class T>
constexpr uint32_t Behaviour::CallbacksOf() {
  uint32_t bits = 0;
  // &T::X names Behaviour::X unless some class from T up to Behaviour overrides it.
  if (!std::is_same_v<decltype(&T::Awake), void (Behaviour::*)()>) bits |= kAwake;
  if (!std::is_same_v<decltype(&T::OnEnable), void (Behaviour::*)()>) bits |= kOnEnable;
  if (!std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>) bits |= kStart;
  if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) bits |= kUpdate;
  if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) bits |= kFixedUpdate;
  if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) bits |= kLateUpdate;
  if (!std::is_same_v<decltype(&T::OnDisable), void (Behaviour::*)()>) bits |= kOnDisable;
  if (!std::is_same_v<decltype(&T::OnDestroy), void (Behaviour::*)()>) bits |= kOnDestroy;
  if (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Behaviour::*)(Collider&)>) bits |= kOnTriggerEnter;
  if (!std::is_same_v<decltype(&T::OnTriggerExit), void (Behaviour::*)(Collider&)>) bits |= kOnTriggerExit;
  if (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Behaviour::*)(const Collision&)>) {
    bits |= kOnCollisionEnter;
  }
  return bits;
}

}  // namespace engine
