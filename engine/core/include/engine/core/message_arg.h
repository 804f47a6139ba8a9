#pragma once
// The argument of a message or named call: nothing, or one small value. Pointers and views are
// borrowed for the duration of the call only.
#include <cstdint>
#include <string_view>
#include <variant>

#include "engine/base/math.h"

namespace engine {

class GameObject;
class Collider;
struct RaycastHit;

class MessageArg {
public:
  // In the order of the held alternatives.
  enum class Kind : uint8_t { None, Int, Float, Bool, Vector, String, GameObject, Collider, RaycastHit };

  MessageArg() = default;
  MessageArg(int v) : value(v) {}
  MessageArg(float v) : value(v) {}
  MessageArg(double v) : value(static_cast<float>(v)) {}  // so `2.5` reads as a float
  MessageArg(bool v) : value(v) {}
  MessageArg(Vec3 v) : value(v) {}
  MessageArg(std::string_view v) : value(v) {}
  MessageArg(const char* v) : value(std::string_view(v)) {}  // not bool
  MessageArg(GameObject* v) : value(v) {}
  MessageArg(Collider* v) : value(v) {}
  MessageArg(const RaycastHit* v) : value(v) {}
  MessageArg(const RaycastHit& v) : value(&v) {}

  Kind kind() const { return static_cast<Kind>(value.index()); }

  // The held value if it is a T (int, float, bool, Vec3, std::string_view, GameObject*,
  // Collider*, const RaycastHit*), else nullptr.
  template <class T>
  const T* Get() const {
    return std::get_if<T>(&value);
  }
  // An int or float as an int (truncated toward zero, clamped to the int range); 0 for others.
  int AsInt() const;
  // An int or float as a float; 0 for others.
  float AsFloat() const;

private:
  std::variant<std::monostate, int, float, bool, Vec3, std::string_view, GameObject*, Collider*, const RaycastHit*>
      value;
};

}  // namespace engine
