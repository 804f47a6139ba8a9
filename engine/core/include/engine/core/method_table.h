#pragma once
// Methods a class makes callable by name (messages, delayed calls, animation events), listed
// once per class:
//
//   static const engine::MethodTable& Methods() {
//     static const engine::MethodTable table = engine::MethodTable::Of<EnemyHealth>(
//         {{"Damage", &EnemyHealth::Damage}, {"Die", &EnemyHealth::Die}}, &UnitHealth::Methods());
//     return table;
//   }
//
// A member takes no argument or one of: int, float, bool, Vec3, std::string_view, GameObject*,
// Collider*, const RaycastHit&. Delivery never fails: a member with no parameter takes any argument,
// int and float convert into each other, and an argument a member cannot take is skipped.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/member_function.h"
#include "engine/core/message_arg.h"

namespace engine {

class Component;

class MethodTable {
public:
  struct Method;
  // Calls the member held in `method` on `self`, which must be of the class that listed it.
  using Thunk = void (*)(const Method& method, Component& self, const MessageArg& arg);

  struct Method {
    std::string_view name;       // as listed (a literal, so it lives for the program)
    uint32_t hash;               // Hash(name)
    MessageArg::Kind parameter;  // None: takes no argument
    Thunk thunk;
    MemberFunction member;
  };

  // One row of a class's list: a name and a member of T or of one of its bases.
  template <class T>
  struct Entry {
    template <class C>
    Entry(std::string_view name, void (C::*member)())
        : method{name, Hash(name), MessageArg::Kind::None, &CallPlain<T>,
                 MemberFunction(static_cast<void (T::*)()>(member))} {}
    template <class C, class P>
    Entry(std::string_view name, void (C::*member)(P))
        : method{name, Hash(name), ParameterKind<P>(), &CallWith<T, P>,
                 MemberFunction(static_cast<void (T::*)(P)>(member))} {}
    Method method;
  };

  // The table of T: `entries` plus the methods of `base` (the base class's table) that T does
  // not list again under the same name.
  template <class T>
  static MethodTable Of(std::initializer_list<Entry<T>> entries, const MethodTable* base = nullptr) {
    static_assert(std::is_base_of_v<Component, T>, "MethodTable::Of<T>: T must be a Component");
    MethodTable table(base);
    for (const Entry<T>& e : entries) table.Add(e.method);
    return table;
  }

  // FNV-1a; computed once per call site where the name is a constant.
  static constexpr uint32_t Hash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
  }

  // The method called `name`, or nullptr; `nameHash` is Hash(name), for callers that hash once
  // for many tables. The name is compared after the hash, so a name that merely shares a hash
  // with a method never reaches it.
  const Method* Find(std::string_view name) const { return Find(name, Hash(name)); }
  const Method* Find(std::string_view name, uint32_t nameHash) const {
    for (size_t i = 0; i < hashes.size(); ++i) {
      if (hashes[i] == nameHash && SameName(methods[i].name, name)) return &methods[i];
    }
    return nullptr;
  }
  // The method with that hash, or nullptr: only for a hash that Find(name) has vouched for on this
  // table (a table holds no two names with one hash), such as a delayed call's.
  const Method* FindVouchedHash(uint32_t nameHash) const {
    for (size_t i = 0; i < hashes.size(); ++i) {
      if (hashes[i] == nameHash) return &methods[i];
    }
    return nullptr;
  }
  // Calls `method` on `self` with `arg` if the member can take it; returns whether it was called.
  static bool Call(const Method& method, Component& self, const MessageArg& arg) {
    if (!Accepts(method.parameter, arg)) return false;
    method.thunk(method, self, arg);
    return true;
  }
  // Whether a member whose parameter is of kind `parameter` (None: no parameter) can take `arg`.
  static bool Accepts(MessageArg::Kind parameter, const MessageArg& arg);

  // Every method, the base's first.
  const std::vector<Method>& All() const { return methods; }

private:
  explicit MethodTable(const MethodTable* base);
  void Add(const Method& method);

  // A name passed as the literal the table lists (the usual case: the linker merges equal
  // literals) is the same text without reading it.
  static bool SameName(std::string_view listed, std::string_view name) {
    return listed.size() == name.size() &&
           (listed.data() == name.data() || std::memcmp(listed.data(), name.data(), name.size()) == 0);
  }

  template <class P>
  static constexpr MessageArg::Kind ParameterKind() {
    using K = MessageArg::Kind;
    using V = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<P, const RaycastHit&>)
      return K::RaycastHit;
    else if constexpr (std::is_same_v<V, int>)
      return K::Int;
    else if constexpr (std::is_same_v<V, float>)
      return K::Float;
    else if constexpr (std::is_same_v<V, bool>)
      return K::Bool;
    else if constexpr (std::is_same_v<V, Vec3>)
      return K::Vector;
    else if constexpr (std::is_same_v<V, std::string_view>)
      return K::String;
    else if constexpr (std::is_same_v<V, GameObject*>)
      return K::GameObject;
    else if constexpr (std::is_same_v<V, Collider*>)
      return K::Collider;
    else
      static_assert(!std::is_same_v<P, P>,
                    "a named method takes nothing or one of: int, float, bool, Vec3, "
                    "std::string_view, GameObject*, Collider*, const RaycastHit&");
  }

  // The argument as P; Accepts has passed.
  template <class P>
  static std::conditional_t<std::is_same_v<P, const RaycastHit&>, const RaycastHit&, std::remove_cvref_t<P>> Take(
      const MessageArg& arg) {
    using V = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<P, const RaycastHit&>)
      return **arg.Get<const RaycastHit*>();
    else if constexpr (std::is_same_v<V, int>)
      return arg.AsInt();
    else if constexpr (std::is_same_v<V, float>)
      return arg.AsFloat();
    else
      return *arg.Get<V>();
  }

  template <class T>
  static void CallPlain(const Method& method, Component& self, const MessageArg&) {
    (static_cast<T&>(self).*method.member.As<void (T::*)()>())();
  }
  template <class T, class P>
  static void CallWith(const Method& method, Component& self, const MessageArg& arg) {
    (static_cast<T&>(self).*method.member.As<void (T::*)(P)>())(Take<P>(arg));
  }

  std::vector<uint32_t> hashes;  // hashes[i] is methods[i].hash, kept apart for a tight search
  std::vector<Method> methods;
  size_t inherited = 0;  // methods[0, inherited) came from the base table
};

}  // namespace engine
