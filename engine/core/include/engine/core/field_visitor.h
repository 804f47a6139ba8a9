#pragma once
// Serialised fields, declared once per class by name with a visitor. The same declaration loads
// content files, dumps live state, validates, and re-points references when templates are copied.
//
//   void VisitFields(engine::FieldVisitor& v) override {
//     Behaviour::VisitFields(v);
//     engine::Visit(v, "speed", speed);
//     engine::Visit(v, "waypoints", waypoints);
//   }
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/type_name.h"

// Declarations only: a class that lists its fields needs none of the object model. Visiting a
// reference field needs GameObject complete (include "engine/core/game_object.h").
namespace engine {

class Component;
class GameObject;
class Object;
class RefBase;
template <class T>
class Ref;

// What a reference field points at, so a loader can resolve it.
struct RefKind {
  enum class Target { Object, Component, Asset };
  Target target = Target::Object;
  std::string_view typeName;                     // component or asset class; empty for objects
  Object* (*fromObject)(GameObject&) = nullptr;  // component refs: find the T on an object
  bool (*accepts)(const Object&) = nullptr;      // asset refs: is this asset a T
};

// Overridden by loaders, dumpers and validators; every hook defaults to doing nothing.
class FieldVisitor {
public:
  virtual ~FieldVisitor() = default;
  virtual void Field(std::string_view /*name*/, bool& /*value*/) {}
  virtual void Field(std::string_view /*name*/, int& /*value*/) {}
  virtual void Field(std::string_view /*name*/, float& /*value*/) {}
  virtual void Field(std::string_view /*name*/, std::string& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Vec2& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Vec3& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Vec4& /*value*/) {}  // colours are RGBA
  virtual void Field(std::string_view /*name*/, Quat& /*value*/) {}
  virtual void Field(std::string_view /*name*/, RefBase& /*value*/, const RefKind& /*kind*/) {}
  // An enumeration stored by its member names; `names[i]` is the name of value `values[i]`.
  virtual void Enum(std::string_view /*name*/, int& /*value*/, std::span<const std::string_view> /*names*/,
                    std::span<const int> /*values*/) {}
  // A list of `size` elements: returns the size the list must have before its elements are
  // visited (a loader returns the file's count). Elements are visited with an empty name.
  virtual size_t BeginList(std::string_view /*name*/, size_t size) { return size; }
  virtual void EndList() {}
  // A nested record of fields.
  virtual void BeginRecord(std::string_view /*name*/) {}
  virtual void EndRecord() {}
};

// Names of an enumeration's members for content files; specialise per enumeration:
//   template <> struct EnumNames<Modes> {
//     static constexpr std::string_view names[] = {"Story", "Tank"};
//     static constexpr int values[] = {0, 1};
//   };
template <class E>
struct EnumNames;

template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) {
  t.VisitFields(v);
};

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
  EnumNames<T>::names;
};

template <class T>
void Visit(FieldVisitor& v, std::string_view name, T& value);

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// The component T on `owner`; a template so GameObject need be complete only where it is used.
template <class T, class Owner>
Object* ComponentOn(Owner& owner) {
  return owner.template GetComponent<T>();
}

template <class T>
const RefKind& RefKindOf() {
  static const RefKind kind = [] {
    RefKind k;
    if constexpr (std::is_same_v<T, GameObject>) {
      k.target = RefKind::Target::Object;
    } else if constexpr (std::is_base_of_v<Component, T>) {
      k.target = RefKind::Target::Component;
      k.typeName = TypeName<T>();
      k.fromObject = &ComponentOn<T, GameObject>;
    } else {
      k.target = RefKind::Target::Asset;
      k.typeName = TypeName<T>();
      k.accepts = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    }
    return k;
  }();
  return kind;
}

}  // namespace detail

template <class T>
void Visit(FieldVisitor& v, std::string_view name, T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                std::is_same_v<T, Vec4> || std::is_same_v<T, Quat>) {
    v.Field(name, value);
  } else if constexpr (NamedEnum<T>) {
    int raw = static_cast<int>(value);
    v.Enum(name, raw, EnumNames<T>::names, EnumNames<T>::values);
    value = static_cast<T>(raw);
  } else if constexpr (detail::IsRef<T>::value) {
    v.Field(name, static_cast<RefBase&>(value), detail::RefKindOf<typename detail::IsRef<T>::Target>());
  } else if constexpr (detail::IsVector<T>::value) {
    size_t size = v.BeginList(name, value.size());
    value.resize(size);
    for (auto& element : value) Visit(v, std::string_view{}, element);
    v.EndList();
  } else if constexpr (HasVisitFields<T>) {
    v.BeginRecord(name);
    value.VisitFields(v);
    v.EndRecord();
  } else {
    static_assert(sizeof(T) == 0, "Visit: no field kind for this type; give it VisitFields or EnumNames");
  }
}

}  // namespace engine
