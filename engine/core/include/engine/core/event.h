#pragma once
// Multicast events: a list of callbacks raised together. Components subscribe in OnEnable and
// unsubscribe in OnDisable. Raising allocates nothing; member subscriptions are (object, thunk)
// pairs, and only lambdas subscribed by token are held in a std::function.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/member_function.h"

namespace engine {

// Names one lambda subscription of one event; 0 names none.
struct SubscriptionId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const SubscriptionId&) const = default;
};

template <class... Args>
class Event {
public:
  using Function = std::function<void(Args...)>;

  Event() = default;
  // Subscriptions belong to one instance: a copied component (or a moved event) starts empty.
  Event(const Event&) : Event() {}
  Event& operator=(const Event&) = delete;

  // Adds object->method; the same pair may be added more than once and is then called as often.
  // The object must unsubscribe before it dies.
  template <class C>
  void Subscribe(std::type_identity_t<C>* object, void (C::*method)(Args...)) {
    Add(object, &CallMember<C, decltype(method)>, MemberFunction(method));
  }
  template <class C>
  void Subscribe(const std::type_identity_t<C>* object, void (C::*method)(Args...) const) {
    Add(const_cast<C*>(object), &CallMember<const C, decltype(method)>, MemberFunction(method));
  }
  // Removes one occurrence of object->method (the latest added); absent pairs are ignored.
  template <class C>
  void Unsubscribe(std::type_identity_t<C>* object, void (C::*method)(Args...)) {
    Remove(object, &CallMember<C, decltype(method)>, MemberFunction(method), 0);
  }
  template <class C>
  void Unsubscribe(const std::type_identity_t<C>* object, void (C::*method)(Args...) const) {
    Remove(const_cast<C*>(object), &CallMember<const C, decltype(method)>, MemberFunction(method), 0);
  }

  // Adds a callback (usually a lambda); the returned id removes it.
  SubscriptionId Subscribe(Function callback) {
    auto function = std::make_unique<Function>(std::move(callback));
    Function* raw = function.get();
    const uint64_t id = ++lastId;
    Add(raw, &CallFunction, MemberFunction(), id);
    entries.back().function = std::move(function);
    return {id};
  }
  void Unsubscribe(SubscriptionId id) {
    if (id) Remove(nullptr, &CallFunction, MemberFunction(), id.value);
  }

  // Calls every callback subscribed when the raise began, in subscription order, skipping any
  // removed meanwhile. Callbacks may subscribe, unsubscribe and raise this event again.
  void Raise(const Args&... args) {
    ++raising;
    for (size_t i = 0, n = entries.size(); i < n; ++i) {
      // The entry may move while its callback runs (a subscribe can grow the list): the object
      // goes by value, and every thunk copies the member out before it makes the call.
      const Entry& entry = entries[i];
      if (entry.thunk != nullptr) entry.thunk(entry.object, entry.member, args...);
    }
    if (--raising == 0 && removedDuringRaise) {
      removedDuringRaise = false;
      std::erase_if(entries, [](const Entry& e) { return e.thunk == nullptr; });
    }
  }

  // Live subscriptions.
  int Count() const { return live; }

private:
  using Thunk = void (*)(void* object, const MemberFunction& member, const Args&... args);

  struct Entry {
    void* object;  // the subscriber, or the Function for a lambda
    Thunk thunk;   // nullptr once removed during a raise
    MemberFunction member;
    uint64_t id;                         // lambda subscriptions only
    std::unique_ptr<Function> function;  // lambda subscriptions only; stays put when the list grows
  };

  template <class C, class M>
  static void CallMember(void* object, const MemberFunction& member, const Args&... args) {
    const M method = member.As<M>();
    (static_cast<C*>(object)->*method)(args...);
  }
  static void CallFunction(void* object, const MemberFunction&, const Args&... args) {
    (*static_cast<Function*>(object))(args...);
  }

  void Add(void* object, Thunk thunk, MemberFunction member, uint64_t id = 0) {
    entries.push_back({object, thunk, member, id, nullptr});
    ++live;
  }

  void Remove(void* object, Thunk thunk, MemberFunction member, uint64_t id) {
    for (size_t i = entries.size(); i-- > 0;) {
      Entry& e = entries[i];
      const bool match =
          id != 0 ? e.id == id && e.thunk != nullptr : e.object == object && e.thunk == thunk && e.member == member;
      if (!match) continue;
      --live;
      if (raising > 0) {
        // A raise is walking the list (perhaps inside this very callback): keep the slot.
        e.thunk = nullptr;
        removedDuringRaise = true;
      } else {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      }
      return;
    }
  }

  std::vector<Entry> entries;
  uint64_t lastId = 0;
  int live = 0;
  int raising = 0;  // nested raises in progress
  bool removedDuringRaise = false;
};

}  // namespace engine
