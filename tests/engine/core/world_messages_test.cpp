// Messages sent by name to an object's components and up its parents.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/method_table.h"
#include "tests/support/world_fixture.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::MessageArg;

// Notes what each named member received, as "Name value".
struct Hull : engine::Behaviour {
  std::vector<std::string> got;
  // `std::to_string` writes a float with six decimals, which is why the expected texts read
  // "Damage 2.500000" for 2.5.
  void Damage(float amount) { got.push_back("Damage " + std::to_string(amount)); }
  void Repair(int points) { got.push_back("Repair " + std::to_string(points)); }
  void Alarm() { got.push_back("Alarm"); }
  // The table is built on the first call and then shared by all Hulls, so it must describe the
  // type and hold nothing of a single object.
  static const engine::MethodTable& Methods() {
    static const engine::MethodTable table =
        engine::MethodTable::Of<Hull>({{"Damage", &Hull::Damage}, {"Repair", &Hull::Repair}, {"Alarm", &Hull::Alarm}});
    return table;
  }
  // The engine reaches the static table through this virtual; a component that doesn't override
  // it, such as Silent, gets no messages.
  const engine::MethodTable* GetMethods() const override { return &Methods(); }
};

// A plain component (not a behaviour) receives messages too.
struct Armor : engine::Component {
  float absorbed = 0.0f;
  // Adds up where Hull notes, so a second delivery of the same message would show as a doubled
  // sum.
  void Damage(float amount) { absorbed += amount; }
  static const engine::MethodTable& Methods() {
    static const engine::MethodTable table = engine::MethodTable::Of<Armor>({{"Damage", &Armor::Damage}});
    return table;
  }
  const engine::MethodTable* GetMethods() const override { return &Methods(); }
};

struct Silent : engine::Behaviour {};

// A receiver that fails.
struct Faulty : engine::Behaviour {
  // Throws before anything else happens, to show what the sender does with the exception.
  void Damage(float) { throw std::runtime_error("jammed"); }
  static const engine::MethodTable& Methods() {
    static const engine::MethodTable table = engine::MethodTable::Of<Faulty>({{"Damage", &Faulty::Damage}});
    return table;
  }
  const engine::MethodTable* GetMethods() const override { return &Methods(); }
};

// One row of the table below: what is sent, and what Hull should have noted afterwards.
struct MessageCase {
  const char* name;
  const char* message;
  MessageArg arg;
  std::vector<std::string> got;  // what the receiver notes; empty when it skips the argument
};

// Joins the world fixture with gtest's parameter interface, so each row runs in a new world.
class MessageConversionTest : public testing_support::WorldFixture, public testing::WithParamInterface<MessageCase> {};

TEST_P(MessageConversionTest, TheReceiverTakesWhatItCanAndSkipsTheRest) {
  const MessageCase& c = GetParam();
  Hull& hull = world.CreateObject("tank").AddComponent<Hull>();
  const bool delivered = hull.gameObject().SendMessage(c.message, c.arg);
  EXPECT_EQ(hull.got, c.got);
  // The expected result follows from the notes: a message counts as delivered exactly when the row
  // expects one. SendMessage must therefore return false when a method of that name exists but
  // can't take the argument.
  EXPECT_EQ(delivered, !c.got.empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);  // not required: a miss is silent
}

// Rows hold the test name, the message, the argument and the notes. Conversion to int drops the
// fraction, so -2.9 gives -2, where rounding down would give -3. Test names must be unique and
// made of letters and digits, as the lambda passes them to gtest unchanged.
INSTANTIATE_TEST_SUITE_P(
    Arguments, MessageConversionTest,
    testing::Values(MessageCase{"FloatToFloat", "Damage", MessageArg(2.5f), {"Damage 2.500000"}},
                    MessageCase{"IntToFloat", "Damage", MessageArg(5), {"Damage 5.000000"}},
                    MessageCase{"FloatToIntTruncates", "Repair", MessageArg(2.9f), {"Repair 2"}},
                    MessageCase{"NegativeFloatToIntTowardZero", "Repair", MessageArg(-2.9f), {"Repair -2"}},
                    MessageCase{"NoParameterTakesAnything", "Alarm", MessageArg(engine::Vec3(1.0f)), {"Alarm"}},
                    MessageCase{"NoArgumentToANoParameterMember", "Alarm", MessageArg(), {"Alarm"}},
                    MessageCase{"AStringIsNotANumber", "Damage", MessageArg("heavy"), {}},
                    MessageCase{"NoArgumentIsNotANumber", "Repair", MessageArg(), {}},
                    MessageCase{"AnUnknownName", "Explode", MessageArg(1), {}}),
    [](const testing::TestParamInfo<MessageCase>& param) { return std::string(param.param.name); });

using WorldMessagesTest = testing_support::WorldFixture;

TEST_F(WorldMessagesTest, AMessageReachesEveryComponentOfTheObjectThatHasTheMethod) {
  GameObject& tank = world.CreateObject("tank");
  Hull& front = tank.AddComponent<Hull>();
  // Sits between the receivers, so delivery has to carry on past a component without a method
  // table.
  tank.AddComponent<Silent>();
  Armor& armor = tank.AddComponent<Armor>();
  Hull& rear = tank.AddComponent<Hull>();

  // The int 3 is converted for each receiver that takes a float. Armor ends at 3.0, which shows it
  // was called once.
  EXPECT_TRUE(tank.SendMessage("Damage", 3));
  EXPECT_EQ(front.got, std::vector<std::string>{"Damage 3.000000"});
  EXPECT_EQ(rear.got, std::vector<std::string>{"Damage 3.000000"});
  EXPECT_FLOAT_EQ(armor.absorbed, 3.0f);
}

TEST_F(WorldMessagesTest, SendMessageUpwardsReachesTheObjectAndEachParentButNotSiblings) {
  GameObject& root = world.CreateObject("convoy");
  Hull& rootHull = root.AddComponent<Hull>();
  // Has no component of its own, so the message must pass through an object that handles nothing
  // to reach the convoy.
  GameObject& middle = root.CreateChild("truck");
  GameObject& leaf = middle.CreateChild("cargo");
  Hull& leafHull = leaf.AddComponent<Hull>();
  Hull& siblingHull = middle.CreateChild("spare").AddComponent<Hull>();

  EXPECT_TRUE(leaf.SendMessageUpwards("Repair", 4));
  EXPECT_EQ(leafHull.got, std::vector<std::string>{"Repair 4"});
  EXPECT_EQ(rootHull.got, std::vector<std::string>{"Repair 4"});
  EXPECT_TRUE(siblingHull.got.empty());

  EXPECT_TRUE(leaf.SendMessage("Alarm"));
  EXPECT_EQ(rootHull.got.size(), 1u);  // SendMessage stays on the one object
  // `middle` has no receiver, so the true result comes from its parent alone.
  EXPECT_TRUE(middle.SendMessageUpwards("Alarm"));
  EXPECT_EQ(rootHull.got.back(), "Alarm");
}

TEST_F(WorldMessagesTest, AMissingRequiredReceiverIsLoggedOnce) {
  GameObject& tank = world.CreateObject("tank");
  tank.AddComponent<Hull>();
  // The last argument makes a receiver required: the result is still false, but now an error is
  // logged that names both the message and the object.
  EXPECT_FALSE(tank.SendMessage("Explode", MessageArg(), true));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Explode"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "tank"));

  log.Clear();
  EXPECT_FALSE(tank.SendMessage("Damage", MessageArg("heavy"), true));  // skipped counts as missing
  EXPECT_FALSE(tank.SendMessageUpwards("Explode", MessageArg(), true));
  // One error for each of the two calls above.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);

  log.Clear();
  EXPECT_TRUE(tank.SendMessage("Damage", 1, true));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(WorldMessagesTest, AnInactiveOrDestroyedObjectReceivesNothing) {
  GameObject& squad = world.CreateObject("squad");
  GameObject& soldier = squad.CreateChild("soldier");
  Hull& hull = soldier.AddComponent<Hull>();
  Hull& squadHull = squad.AddComponent<Hull>();

  soldier.SetActive(false);
  EXPECT_FALSE(soldier.SendMessage("Alarm"));
  // Switched back on so that only the parent's flag can be the cause of the next refusal.
  soldier.SetActive(true);
  squad.SetActive(false);
  EXPECT_FALSE(soldier.SendMessage("Alarm"));  // inactive through its parent
  EXPECT_FALSE(squad.SendMessage("Alarm"));
  EXPECT_TRUE(hull.got.empty());
  EXPECT_TRUE(squadHull.got.empty());

  // Makes the soldier active again; the refusal below is then due to the destroy alone. No Step
  // runs, so the object is still there to be asked.
  squad.SetActive(true);
  world.Destroy(soldier);
  EXPECT_FALSE(soldier.SendMessage("Alarm"));
  EXPECT_TRUE(hull.got.empty());
}

TEST_F(WorldMessagesTest, ADestroyedComponentReceivesNothingWhileItsObjectDoes) {
  GameObject& tank = world.CreateObject("tank");
  Hull& doomed = tank.AddComponent<Hull>();
  Hull& kept = tank.AddComponent<Hull>();
  // No Step follows, so `doomed` is still attached and its notes can be read, but the mark already
  // keeps messages from it.
  world.Destroy(doomed);
  EXPECT_TRUE(tank.SendMessage("Alarm"));
  EXPECT_TRUE(doomed.got.empty());
  EXPECT_EQ(kept.got, std::vector<std::string>{"Alarm"});
}

}  // namespace
}  // namespace core_test

namespace core_test {
namespace {

TEST_F(WorldMessagesTest, AReceiverThatThrowsIsLoggedAndTheOthersStillReceive) {
  GameObject& tank = world.CreateObject("tank");
  // Added before the Hull so that the throw comes first; if the exception escaped the loop, the
  // Hull would get nothing.
  tank.AddComponent<Faulty>();
  Hull& hull = tank.AddComponent<Hull>();
  // True because the Hull received the message, even though the receiver before it failed.
  EXPECT_TRUE(tank.SendMessage("Damage", MessageArg(1.0f)));
  EXPECT_EQ(hull.got, std::vector<std::string>{"Damage 1.000000"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Message of Faulty on tank failed: jammed"));
}

}  // namespace
}  // namespace core_test

namespace core_test {
namespace {

// "anAaw" and "aVcia" have the same 32-bit name hash: the one is listed, the other is not.
struct Beacon : engine::Behaviour {
  int lit = 0;
  void anAaw() { ++lit; }
  static const engine::MethodTable& Methods() {
    static const engine::MethodTable table = engine::MethodTable::Of<Beacon>({{"anAaw", &Beacon::anAaw}});
    return table;
  }
  const engine::MethodTable* GetMethods() const override { return &Methods(); }
};

TEST_F(WorldMessagesTest, ANameSharingAMethodsHashReachesNothing) {
  // Checks the condition the test rests on. If the hash changed and the two names no longer
  // collided, the checks below would pass without proving anything, so the build stops here.
  static_assert(engine::MethodTable::Hash("anAaw") == engine::MethodTable::Hash("aVcia"));
  GameObject& tower = world.CreateObject("tower");
  // Placed under a parent so that SendMessageUpwards has a level to climb.
  Beacon& beacon = tower.CreateChild("lamp").AddComponent<Beacon>();
  EXPECT_EQ(Beacon::Methods().Find("aVcia"), nullptr);
  EXPECT_FALSE(beacon.gameObject().SendMessage("aVcia"));
  EXPECT_FALSE(beacon.gameObject().SendMessageUpwards("aVcia"));

  // The error is expected straight away, with no Step in between, so the name is checked when
  // Invoke is called and not when the call falls due.
  beacon.Invoke("aVcia", 0.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Beacon.aVcia couldn't be called"));
  // Stays pending for 0.5 s, giving IsInvoking and CancelInvoke a real entry that they could
  // confuse with the colliding name.
  beacon.Invoke("anAaw", 0.5f);
  EXPECT_FALSE(beacon.IsInvoking("aVcia"));
  beacon.CancelInvoke("aVcia");  // cancels nothing of anAaw's
  EXPECT_TRUE(beacon.IsInvoking("anAaw"));
  // Well past the 0.5 s delay, so the pending call has run, and a repeated one would show as a
  // higher count.
  StepSeconds(1.0);
  EXPECT_EQ(beacon.lit, 1);  // the one call of its own name, no other

  EXPECT_TRUE(beacon.gameObject().SendMessage("anAaw"));
  EXPECT_EQ(beacon.lit, 2);
}

}  // namespace
}  // namespace core_test
