#pragma once
// A member function pointer of any class and signature held as plain bytes, so one list can keep
// members of many classes; the thunk stored beside it knows the real type and reads it back.
#include <array>
#include <bit>
#include <type_traits>

namespace engine {

class MemberFunction {
public:
  MemberFunction() = default;

  template <class M>
  explicit MemberFunction(M member) : bytes(std::bit_cast<Bytes>(member)) {
    static_assert(std::is_member_function_pointer_v<M>, "MemberFunction holds member function pointers");
  }

  // The member as its real type; M must be the type it was made from.
  template <class M>
  M As() const {
    return std::bit_cast<M>(bytes);
  }

  // Same member: the ABI keeps member function pointers as (address or slot, adjustment) with no
  // padding, so equal members have equal bytes.
  bool operator==(const MemberFunction&) const = default;

private:
  struct Probe;
  // Every member function pointer has this size under the Itanium ABI (std::bit_cast checks it).
  using Bytes = std::array<unsigned char, sizeof(void (Probe::*)())>;
  Bytes bytes{};
};

}  // namespace engine
