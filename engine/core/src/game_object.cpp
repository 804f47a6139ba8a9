/*
 * Ties components to their object and passes their requests on to the world. Attach sets a
 * component's owner and type; from then on a behaviour reaches the world's routine and
 * delayed-call schedulers through that owner. Delayed calls and messages both find their target in
 * a method table: Invoke checks the name once and schedules its hash, while a message looks up
 * name and hash on each object it reaches. Components that are being destroyed or have refused get
 * no messages and can schedule no new calls.
 */
#include "engine/core/game_object.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/callback_guard.h"
#include "engine/core/method_table.h"
#include "engine/core/world.h"
#include "invoke_scheduler.h"

namespace engine {

Transform& Component::transform() const { return owner->transform(); }

std::string Behaviour::Describe() const {
  // Attach sets the owner and the type together, so Type() is not asked before there is an owner.
  return owner != nullptr ? std::string(Type().name) + " on '" + owner->name + "'" : "a behaviour";
}

void Behaviour::enabled(bool value) {
  if (enabled_ == value) return;
  if (value && IsRefused()) {
    Log::Error(Describe() + " refused to work; it cannot be enabled again");
    return;
  }
  // Stored before the world is told, so the world finds the new state when it looks.
  enabled_ = value;
  if (owner != nullptr) owner->world().OnBehaviourEnabledChanged(*this);
}

// One-way: `refused` is never cleared here, and enabled(true) fails from then on. The two stops
// come after the flag, so whatever was started while the world handled the switch-off is dropped
// as well, and nothing new can be started.
void Behaviour::Refuse(std::string_view reason) {
  if (IsRefused()) return;
  Log::Error(Describe() + " " + std::string(reason) + "; it is switched off");
  enabled(false);
  refused = true;
  StopAllCoroutines();
  CancelInvoke();
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && owner != nullptr && owner->activeInHierarchy() && !IsDestroying();
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
  if (IsRefused()) return {};
  // Only the object's active state counts, not enabled_, so a disabled behaviour may still start a
  // routine. The owner is tested before it is used.
  if (IsDestroying() || owner == nullptr || !owner->activeInHierarchy()) {
    Log::Error("StartCoroutine on " + std::string(Type().name) + ": its object is inactive or destroyed");
    return {};
  }
  return owner->world().routines().Start(std::move(routine), this);
}

void Behaviour::StopCoroutine(RoutineId routine) {
  if (owner != nullptr) owner->world().routines().Stop(routine);
}

void Behaviour::StopAllCoroutines() {
  if (owner != nullptr) owner->world().routines().StopAll(this);
}

namespace {

// `self` must be the same Behaviour pointer that Invoke handed over as void*, or the cast back is
// invalid. The hash is enough here because InvokableHash checked the full name when the call was
// scheduled.
void CallInvoked(void* self, uint32_t nameId) {
  auto& b = *static_cast<Behaviour*>(self);
  if (const MethodTable* methods = b.GetMethods()) {
    if (const auto* method = methods->FindVouchedHash(nameId)) MethodTable::Call(*method, b, MessageArg{});
  }
}

// The method's hash, or 0 when the behaviour has no method of that name (so none of it is scheduled).
uint32_t ScheduledHash(const Behaviour& b, std::string_view methodName) {
  const MethodTable* methods = b.GetMethods();
  return methods != nullptr && methods->Find(methodName) != nullptr ? MethodTable::Hash(methodName) : 0;
}

// ScheduledHash, with an error line when it is 0.
uint32_t InvokableHash(const Behaviour& b, std::string_view methodName) {
  uint32_t hash = ScheduledHash(b, methodName);
  if (hash == 0) {
    Log::Error("Trying to Invoke method: " + std::string(b.Type().name) + "." + std::string(methodName) +
               " couldn't be called.");
  }
  return hash;
}

}  // namespace

void Behaviour::Invoke(std::string_view methodName, float delay) {
  if (owner == nullptr || IsDestroying() || IsRefused()) return;
  if (uint32_t hash = InvokableHash(*this, methodName))
    owner->world().invokes().Invoke(this, hash, &CallInvoked, delay);
}

void Behaviour::InvokeRepeating(std::string_view methodName, float delay, float repeatRate) {
  if (owner == nullptr || IsDestroying() || IsRefused()) return;
  if (uint32_t hash = InvokableHash(*this, methodName)) {
    owner->world().invokes().InvokeRepeating(this, hash, &CallInvoked, delay, repeatRate);
  }
}

// A name without a method gives hash 0 and cancels nothing, without the error line that Invoke
// writes.
void Behaviour::CancelInvoke(std::string_view methodName) {
  if (uint32_t hash = ScheduledHash(*this, methodName); owner != nullptr && hash != 0) {
    owner->world().invokes().Cancel(this, hash);
  }
}

void Behaviour::CancelInvoke() {
  if (owner != nullptr) owner->world().invokes().CancelAll(this);
}

// Inside the method that a single call is running, that call no longer counts, as the scheduler
// marks it done beforehand.
bool Behaviour::IsInvoking(std::string_view methodName) const {
  uint32_t hash = ScheduledHash(*this, methodName);
  return owner != nullptr && hash != 0 && owner->world().invokes().IsInvoking(this, hash);
}

GameObject::GameObject(World& world, std::string objectName) : world_(&world), transform_(*this) {
  name = std::move(objectName);
}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string_view value) {
  // The world receives the new tag while tag_ still holds the old one; tag_ is not written here.
  if (value != tag_) world_->OnTagChanged(*this, value);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  world_->OnActiveChanged(*this);
}

// One inactive ancestor is enough for false. The walk goes up to the root on each call, so its
// cost grows with depth.
bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t != nullptr; t = t->Parent()) {
    if (!t->Owner().activeSelf_) return false;
  }
  return true;
}

// Owner and type are set before the component is listed and the world is told, since both are
// needed from then on. The reference stays valid after the move, because only the pointer's
// ownership changes hands.
Component& GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
  Component& c = *component;
  c.owner = this;
  c.typeInfo = &type;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) b->callbacks = type.callbacks;
  components.push_back(std::move(component));
  // Null for a component without methods, but pushed all the same: methodTables[i] must belong to
  // components[i], as DeliverMessage relies on it.
  methodTables.push_back(c.GetMethods());
  world_->OnComponentAttached(c);
  return c;
}

void GameObject::OnParentChanged() {
  // A root object is listed by its scene; a child is listed by its parent only.
  world_->OnParentChanged(*this);
}

bool GameObject::DeliverMessage(std::string_view messageName, uint32_t nameHash, const MessageArg& arg) {
  if (destroying || !activeInHierarchy()) return false;
  bool delivered = false;
  // Index walk: a receiver may add components to this object.
  size_t count = components.size();
  // The count was taken before the first call, so a component added by a receiver does not get
  // this message.
  for (size_t i = 0; i < count; ++i) {
    // The tables sit apart from the components, so only a receiver's component is read.
    const MethodTable* table = methodTables[i];
    const auto* method = table != nullptr ? table->Find(messageName, nameHash) : nullptr;
    if (method == nullptr) continue;
    Component& c = *components[i];
    if (c.IsDestroying() || c.IsRefused()) continue;
    try {
      delivered |= MethodTable::Call(*method, c, arg);
    } catch (...) {
      // A method that threw was still a receiver, so the sender reports no missing one, and the
      // remaining components get the message too.
      delivered = true;
      LogCallbackFailure(c, "Message");
    }
  }
  return delivered;
}

bool GameObject::SendMessage(std::string_view messageName, const MessageArg& arg, bool requireReceiver) {
  bool delivered = DeliverMessage(messageName, MethodTable::Hash(messageName), arg);
  if (!delivered && requireReceiver) {
    Log::Error("SendMessage " + std::string(messageName) + " has no receiver on " + name);
  }
  return delivered;
}

// Starts at this object and goes on to the root even after a delivery. If a parent is inactive, it
// and everything below it stay silent, while active ancestors above it still receive.
bool GameObject::SendMessageUpwards(std::string_view messageName, const MessageArg& arg, bool requireReceiver) {
  uint32_t hash = MethodTable::Hash(messageName);
  bool delivered = false;
  for (Transform* t = &transform_; t != nullptr; t = t->Parent())
    delivered |= t->Owner().DeliverMessage(messageName, hash, arg);
  if (!delivered && requireReceiver) {
    Log::Error("SendMessageUpwards " + std::string(messageName) + " has no receiver on " + name);
  }
  return delivered;
}

GameObject& GameObject::CreateChild(std::string childName) {
  // A template's children are part of the template: never live, never called.
  GameObject& child = scene_ == nullptr ? world_->CreateTemplate(std::move(childName))
                                        : world_->CreateObject(std::move(childName), scene_);
  child.transform().SetParent(&transform_, false);
  return child;
}

}  // namespace engine
