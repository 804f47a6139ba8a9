/*
 * Exercises calling a component's members by name with an argument whose kind is known only at run
 * time. A component returns its class's table from GetMethods, Find looks up a name there, and
 * Call either converts the argument and invokes the member or returns false when the argument does
 * not fit. The tests cover each pairing of argument and parameter kind, number conversion at the
 * limits, hashing, tables that extend a base class's table, and faulty lists.
 */
#include "engine/core/method_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/component.h"

namespace {

using engine::Collider;
using engine::Component;
using engine::GameObject;
using engine::MessageArg;
using engine::MethodTable;
using engine::RaycastHit;
using engine::Vec3;

// Stand-ins for scene things: only their addresses are compared, never what they point at.
alignas(8) unsigned char sceneThings[3];
GameObject* const kObject = reinterpret_cast<GameObject*>(&sceneThings[0]);
Collider* const kCollider = reinterpret_cast<Collider*>(&sceneThings[1]);
const RaycastHit* const kHit = reinterpret_cast<const RaycastHit*>(&sceneThings[2]);

// One member per parameter kind; each records what it got.
struct Receiver : Component {
  std::string got;

  void Ping() { got = "ping"; }
  void TakeInt(int v) { got = "int " + std::to_string(v); }
  void TakeFloat(float v) { got = "float " + std::to_string(v); }
  void TakeBool(bool v) { got = v ? "bool true" : "bool false"; }
  // The sum stands for all three components: 1, 2 and 3.5 give "vec3 6.500000".
  void TakeVec3(Vec3 v) { got = "vec3 " + std::to_string(v.x + v.y + v.z); }
  void TakeString(std::string_view v) { got = "string " + std::string(v); }
  void TakeObject(GameObject* v) { got = v == kObject ? "object" : "wrong object"; }
  void TakeCollider(Collider* v) { got = v == kCollider ? "collider" : "wrong collider"; }
  // Comparing addresses shows that the reference is bound to the sender's own hit and not to a
  // copy.
  void TakeHit(const RaycastHit& v) { got = &v == kHit ? "hit" : "wrong hit"; }

  static const MethodTable& Methods() {
    // Built on the first call and then shared by all Receivers; the reference and the pointer from
    // GetMethods stay valid because the table is static.
    static const MethodTable table = MethodTable::Of<Receiver>({
        {"Ping", &Receiver::Ping},
        {"TakeInt", &Receiver::TakeInt},
        {"TakeFloat", &Receiver::TakeFloat},
        {"TakeBool", &Receiver::TakeBool},
        {"TakeVec3", &Receiver::TakeVec3},
        {"TakeString", &Receiver::TakeString},
        {"TakeObject", &Receiver::TakeObject},
        {"TakeCollider", &Receiver::TakeCollider},
        {"TakeHit", &Receiver::TakeHit},
    });
    return table;
  }
  // Virtual, so a caller holding only a Component still reaches the table of the actual class.
  const MethodTable* GetMethods() const override { return &Methods(); }
};

// Calls `name` on `self` through its table; what it got, or "skipped".
std::string Deliver(Component& self, std::string_view name, const MessageArg& arg) {
  const MethodTable::Method* method = self.GetMethods()->Find(name);
  // "missing" equals neither result the delivery test expects, so a name absent from the table
  // fails there instead of passing as skipped.
  if (method == nullptr) return "missing";
  if (!MethodTable::Call(*method, self, arg)) return "skipped";
  return "called";
}

struct DeliveryCase {
  const char* name;
  MessageArg arg;
  // What each member records, in the order Ping, TakeInt, TakeFloat, TakeBool, TakeVec3,
  // TakeString, TakeObject, TakeCollider, TakeHit; "" where it is skipped.
  std::vector<std::string> expected;
};

class DeliveryTest : public testing::TestWithParam<DeliveryCase> {};

TEST_P(DeliveryTest, EachMemberTakesWhatItCanAndSkipsTheRest) {
  const DeliveryCase& c = GetParam();
  // This order must match the columns of expected in each case, because the two lists are paired
  // by index.
  const std::vector<std::string> members = {"Ping",       "TakeInt",    "TakeFloat",    "TakeBool", "TakeVec3",
                                            "TakeString", "TakeObject", "TakeCollider", "TakeHit"};
  ASSERT_EQ(c.expected.size(), members.size());
  for (size_t i = 0; i < members.size(); ++i) {
    // A new receiver for each member keeps got empty until a call arrives, so a skipped member is
    // compared with "".
    Receiver r;
    const std::string result = Deliver(r, members[i], c.arg);
    EXPECT_EQ(result, c.expected[i].empty() ? "skipped" : "called") << members[i];
    EXPECT_EQ(r.got, c.expected[i]) << members[i];
  }
}

const Vec3 kVector{1.0f, 2.0f, 3.5f};

// Ping takes no parameter and so accepts each argument. Int and float reach each other's members,
// with the fraction cut off towards zero: 2.75 arrives as 2 and -2.75 as -2. A bool converts to
// neither. The last argument turns the case's name into the test's name, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    ArgumentKinds, DeliveryTest,
    testing::Values(
        DeliveryCase{"None", MessageArg(), {"ping", "", "", "", "", "", "", "", ""}},
        DeliveryCase{"Int", MessageArg(7), {"ping", "int 7", "float 7.000000", "", "", "", "", "", ""}},
        DeliveryCase{"Float", MessageArg(2.75f), {"ping", "int 2", "float 2.750000", "", "", "", "", "", ""}},
        DeliveryCase{"NegativeFloat", MessageArg(-2.75), {"ping", "int -2", "float -2.750000", "", "", "", "", "", ""}},
        DeliveryCase{"Bool", MessageArg(false), {"ping", "", "", "bool false", "", "", "", "", ""}},
        DeliveryCase{"Vec3", MessageArg(kVector), {"ping", "", "", "", "vec3 6.500000", "", "", "", ""}},
        DeliveryCase{"String", MessageArg("hi"), {"ping", "", "", "", "", "string hi", "", "", ""}},
        DeliveryCase{"GameObject", MessageArg(kObject), {"ping", "", "", "", "", "", "object", "", ""}},
        DeliveryCase{"Collider", MessageArg(kCollider), {"ping", "", "", "", "", "", "", "collider", ""}},
        DeliveryCase{"RaycastHit", MessageArg(*kHit), {"ping", "", "", "", "", "", "", "", "hit"}},
        // A reference cannot be made from no hit: skipped, not a crash.
        DeliveryCase{"NullRayHit",
                     MessageArg(static_cast<const RaycastHit*>(nullptr)),
                     {"ping", "", "", "", "", "", "", "", ""}}),
    [](const testing::TestParamInfo<DeliveryCase>& param) { return param.param.name; });

TEST(MessageArgTest, IntAndFloatConvertIntoEachOtherSafely) {
  EXPECT_EQ(MessageArg(-7).AsFloat(), -7.0f);
  // 1e20 does not fit an int, and a plain cast would be undefined behaviour. The value is held at
  // the nearest limit instead, and NaN becomes 0.
  EXPECT_EQ(MessageArg(1e20f).AsInt(), std::numeric_limits<int>::max());
  EXPECT_EQ(MessageArg(-1e20f).AsInt(), std::numeric_limits<int>::min());
  EXPECT_EQ(MessageArg(std::nanf("")).AsInt(), 0);
  // A bool does not count as a number here: true reads as 0, not 1.
  EXPECT_EQ(MessageArg(true).AsInt(), 0);
  EXPECT_EQ(MessageArg("text").kind(), MessageArg::Kind::String);  // a literal is text, not a bool
}

TEST(MethodTableTest, HashIsFnv1aAndUnknownNamesAreNotFound) {
  // Being a static_assert, this also requires that Hash can be evaluated at compile time.
  static_assert(MethodTable::Hash("a") == 0xe40c292cu);
  static_assert(MethodTable::Hash("foobar") == 0xbf9cf968u);
  EXPECT_EQ(Receiver::Methods().Find("Pong"), nullptr);
  EXPECT_EQ(Receiver::Methods().Find("ping"), nullptr);  // names are case-sensitive
}

// Another base before Component, so Component is not at the start of the object.
struct Interface {
  // The virtual functions give Interface a vtable pointer, so it takes up space ahead of the base
  // that follows it in DerivedReceiver.
  virtual ~Interface() = default;
  virtual int Code() const { return 1; }
};

struct BaseReceiver : Component {
  std::vector<std::string> log;
  void Hello() { log.push_back("base hello"); }
  void Ping() { log.push_back("base ping"); }
  virtual void Hit(int damage) { log.push_back("base hit " + std::to_string(damage)); }

  static const MethodTable& Methods() {
    static const MethodTable table = MethodTable::Of<BaseReceiver>(
        {{"Hello", &BaseReceiver::Hello}, {"Ping", &BaseReceiver::Ping}, {"Hit", &BaseReceiver::Hit}});
    return table;
  }
  const MethodTable* GetMethods() const override { return &Methods(); }
};

struct DerivedReceiver : Interface, BaseReceiver {
  void Ping() { log.push_back("derived ping"); }  // hides the base's
  void Hit(int damage) override { log.push_back("derived hit " + std::to_string(damage)); }
  void Extra(bool) { log.push_back("extra"); }

  static const MethodTable& Methods() {
    // Starts from the base's table: Hello and Hit carry over, Ping is replaced by the derived
    // member and Extra is added, which makes four entries.
    static const MethodTable table = MethodTable::Of<DerivedReceiver>(
        {{"Ping", &DerivedReceiver::Ping}, {"Extra", &DerivedReceiver::Extra}}, &BaseReceiver::Methods());
    return table;
  }
  const MethodTable* GetMethods() const override { return &Methods(); }
};

TEST(MethodTableTest, ADerivedTableIncludesItsBaseAndReplacesWhatItListsAgain) {
  DerivedReceiver d;
  // Here the Component pointer differs from the address of d, so a call through the table has to
  // adjust it back to the class that declares the member.
  Component& self = d;
  // Hit takes an int and is skipped for a bool, which is why the log has no hit until the next
  // line sends 4.
  for (const char* name : {"Hello", "Ping", "Hit", "Extra"}) Deliver(self, name, MessageArg(true));
  Deliver(self, "Hit", MessageArg(4));
  // Hit is listed by the base only, yet reaches the override through the virtual call.
  EXPECT_EQ(d.log, (std::vector<std::string>{"base hello", "derived ping", "extra", "derived hit 4"}));
  EXPECT_EQ(DerivedReceiver::Methods().All().size(), 4u);
  EXPECT_EQ(BaseReceiver::Methods().Find("Extra"), nullptr);
}

struct BadlyListed : Component {
  void A() {}
  void B() {}
};

TEST(MethodTableTest, DuplicateNamesAndHashCollisionsAreErrors) {
  // The capture must exist before the table is built, because the errors are logged during Of.
  engine::LogCapture capture;
  // "anAaw" and "aVcia" have the same FNV-1a hash.
  const MethodTable table = MethodTable::Of<BadlyListed>(
      {{"A", &BadlyListed::A}, {"A", &BadlyListed::B}, {"anAaw", &BadlyListed::A}, {"aVcia", &BadlyListed::B}});
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"A\" is listed twice"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "same hash"));
  // Of the four entries, the second "A" is dropped as a duplicate and "aVcia" for its clash with
  // "anAaw", leaving "A" and "anAaw".
  EXPECT_EQ(table.All().size(), 2u);  // the first of each stays
}

}  // namespace
