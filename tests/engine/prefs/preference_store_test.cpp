/*
 * Holds the memory store and the SQLite store to the same contract. A shared table pairs writes to
 * one key with what every getter must then return, and the parameterized tests run it against a
 * store opened by the current StoreKind. Further tests cover emptying a store, the write listener,
 * values kept across a reopen, and the process-wide current store. That last one is global state,
 * so its test puts the default back before its own store goes out of scope.
 */
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

// None of the table's cases writes one of these defaults, and none of them is zero or empty. A
// getter that returns one has therefore used its default argument, not a stored or zeroed value.
constexpr int kIntDefault = -7;
constexpr float kFloatDefault = 2.5f;
constexpr std::string_view kStringDefault = "fallback";

// What a key reads as through each getter, given the defaults above.
struct Reads {
  // The initial values describe an absent key. The helpers below change has and one value, so the
  // other two getters must still give their defaults: after SetInt of 250, GetFloat gives 2.5 and
  // GetString gives "fallback".
  bool has = false;
  int intValue = kIntDefault;
  float floatValue = kFloatDefault;
  std::string stringValue = std::string(kStringDefault);
};

Reads IntRead(int value) { return {.has = true, .intValue = value}; }
Reads FloatRead(float value) { return {.has = true, .floatValue = value}; }
Reads StringRead(std::string value) { return {.has = true, .stringValue = std::move(value)}; }

std::string OddText() {
  // The explicit length keeps the NUL in the middle and drops only the terminator, giving 13
  // bytes. Building the string from the pointer alone would stop after "a".
  constexpr char kText[] = "a\0b'); --\xF0\x9F\x9A\x80";
  return std::string(kText, sizeof kText - 1);
}

// Writes to one key and what every getter must then give. Keys differ, so all cases share a store.
struct ValueCase {
  const char* name;
  std::string key;
  std::function<void(PreferenceStore&, const std::string& key)> write;
  Reads reads;
};

const std::vector<ValueCase>& ValueCases() {
  using Store = PreferenceStore&;
  using Key = const std::string&;
  // Built once, on the first call, and kept for the whole run, so the returned reference stays
  // valid. A new case needs a key of its own, or it would overwrite what another case expects to
  // read.
  static const std::vector<ValueCase> cases = {
      {"never written", "gold", [](Store, Key) {}, {}},
      {"int", "coins", [](Store s, Key k) { s.SetInt(k, 250); }, IntRead(250)},
      {"int zero is present, not the default", "lastSelectedGameMode", [](Store s, Key k) { s.SetInt(k, 0); },
       IntRead(0)},
      {"negative int", "M1levelUnlocked5", [](Store s, Key k) { s.SetInt(k, -50); }, IntRead(-50)},
      {"int extremes", "M2levelUnlocked3", [](Store s, Key k) { s.SetInt(k, INT_MIN); }, IntRead(INT_MIN)},
      {"float", "sfx", [](Store s, Key k) { s.SetFloat(k, 0.35f); }, FloatRead(0.35f)},
      {"string", "nextEnergyTime", [](Store s, Key k) { s.SetString(k, "03/14/2024 09:26:53"); },
       StringRead("03/14/2024 09:26:53")},
      {"empty string is present", "nextEnergyAddedTime", [](Store s, Key k) { s.SetString(k, ""); }, StringRead("")},
      {"a later write of another type replaces the value", "music",
       [](Store s, Key k) {
         // The float must be gone once the int is stored: GetFloat has to give the default 2.5,
         // not 0.5.
         s.SetFloat(k, 0.5f);
         s.SetInt(k, 3);
       },
       IntRead(3)},
      {"deleted",
       "totalEnergy",
       [](Store s, Key k) {
         s.SetInt(k, 6);
         s.DeleteKey(k);
       },
       {}},
      {"deleted, then set again", "lastSelectedRegion",
       [](Store s, Key k) {
         // The new value has another type, so an int left behind by the delete would show up as 2
         // where the default -7 is expected.
         s.SetInt(k, 2);
         s.DeleteKey(k);
         s.SetString(k, "back");
       },
       StringRead("back")},
      {"deleting a key never written", "RemoveAds", [](Store s, Key k) { s.DeleteKey(k); }, {}},
      {"empty key", "", [](Store s, Key k) { s.SetInt(k, 9); }, IntRead(9)},
      {"quotes, NUL and UTF-8 are data, never SQL", "it's \"odd\"; DROP TABLE prefs; --",
       [](Store s, Key k) { s.SetString(k, OddText()); }, StringRead(OddText())},
  };
  return cases;
}

void WriteAll(PreferenceStore& store) {
  // All cases are written before any is read back, so a write that disturbs another case's key is
  // noticed.
  for (const ValueCase& c : ValueCases()) c.write(store, c.key);
}

void ExpectReads(const PreferenceStore& store, const std::string& key, const Reads& reads) {
  EXPECT_EQ(store.HasKey(key), reads.has);
  EXPECT_EQ(store.GetInt(key, kIntDefault), reads.intValue);
  // This compares exactly, so a value such as 0.35f has to come back from the store as the very
  // same float.
  EXPECT_EQ(store.GetFloat(key, kFloatDefault), reads.floatValue);
  EXPECT_EQ(store.GetString(key, kStringDefault), reads.stringValue);
}

// Every case reads as written, or with `written` false, as never written.
void ExpectAllReads(const PreferenceStore& store, bool written = true) {
  for (const ValueCase& c : ValueCases()) {
    SCOPED_TRACE(c.name);
    ExpectReads(store, c.key, written ? c.reads : Reads{});
  }
}

struct StoreKind {
  const char* name;
  // A plain function pointer, so the lambdas given for it cannot capture. The folder comes in as
  // the argument, and the memory kind ignores it.
  std::unique_ptr<PreferenceStore> (*open)(const std::filesystem::path& dir);
};

void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

class PreferenceStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
  std::unique_ptr<PreferenceStore> Open() {
    std::unique_ptr<PreferenceStore> store = GetParam().open(dir.Path());
    // ASSERT macros cannot be used in a function that returns a value, so this records the failure
    // and goes on. Tests must still check the result before using it.
    EXPECT_NE(store, nullptr);
    return store;
  }

  // A fixture member outlives the locals of the test body, so a store held there is closed before
  // this folder goes away.
  TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(
    Stores, PreferenceStoreTest,
    ::testing::Values(StoreKind{"Memory",
                                [](const std::filesystem::path&) -> std::unique_ptr<PreferenceStore> {
                                  return std::make_unique<MemoryPreferenceStore>();
                                }},
                      StoreKind{"Sqlite",
                                [](const std::filesystem::path& dir) -> std::unique_ptr<PreferenceStore> {
                                  return SqlitePreferenceStore::Open(dir / "prefs.db");
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& param) { return std::string(param.param.name); });

TEST_P(PreferenceStoreTest, ReadsGiveTheStoredValueOfThatTypeOrTheDefault) {
  auto store = Open();
  ASSERT_NE(store, nullptr);
  // Checking for absent keys first shows that the later reads come from WriteAll. The reads are
  // repeated after Flush because flushing must not change what the getters return.
  ExpectAllReads(*store, false);
  WriteAll(*store);
  ExpectAllReads(*store);
  EXPECT_TRUE(store->Flush().Ok());
  ExpectAllReads(*store);
}

TEST_P(PreferenceStoreTest, DeleteAllEmptiesTheStoreAndItFillsAgain) {
  auto store = Open();
  ASSERT_NE(store, nullptr);
  store->SetInt("coins", 5);
  store->SetString("nextEnergyTime", "later");
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_FALSE(store->HasKey("nextEnergyTime"));
  store->SetInt("coins", 6);
  EXPECT_EQ(store->GetInt("coins"), 6);
}

TEST_P(PreferenceStoreTest, WriteListenerHearsEveryWriteWithItsNewValue) {
  auto store = Open();
  ASSERT_NE(store, nullptr);
  std::vector<std::pair<std::string, PrefValue>> heard;
  // The key arrives as a view, so emplace_back makes a string of its own that can be compared
  // after the call.
  store->SetWriteListener([&](std::string_view key, const PrefValue& value) { heard.emplace_back(key, value); });

  store->SetInt("coins", 5);
  store->SetInt("coins", 5);  // unchanged, still a write
  store->SetFloat("sfx", 0.5f);
  store->SetString("nextEnergyTime", "soon");
  store->DeleteKey("coins");
  store->DeleteKey("gold");  // absent, still a write
  store->DeleteAll();        // each key it removes
  // An empty function takes the listener away, so the write of 1 below must not appear in the
  // list.
  store->SetWriteListener({});
  store->SetInt("coins", 1);

  // An empty PrefValue stands for a removed key. By the time of DeleteAll "coins" is already gone,
  // so two keys are left, and they are reported in key order, "nextEnergyTime" before "sfx",
  // although "sfx" was written first.
  const std::vector<std::pair<std::string, PrefValue>> expected = {
      {"coins", PrefValue(5)},         {"coins", PrefValue(5)},
      {"sfx", PrefValue(0.5f)},        {"nextEnergyTime", PrefValue("soon")},
      {"coins", PrefValue()},          {"gold", PrefValue()},
      {"nextEnergyTime", PrefValue()}, {"sfx", PrefValue()},
  };
  EXPECT_EQ(heard, expected);
}

TEST(SqlitePreferenceStoreTest, ValuesSurviveCloseAndReopen) {
  TempDir dir;
  auto store = SqlitePreferenceStore::Open(dir / "prefs.db");
  ASSERT_NE(store, nullptr);
  WriteAll(*store);
  ASSERT_TRUE(store->Flush().Ok());
  // The first store has to be closed before the next Open. A bare assignment would open the second
  // one while the first still existed.
  store.reset();

  store = SqlitePreferenceStore::Open(dir / "prefs.db");
  ASSERT_NE(store, nullptr);
  ExpectAllReads(*store);
}

TEST(PreferenceStoreCurrentTest, DefaultsToOneProcessWideMemoryStoreAndCanBeReplaced) {
  PreferenceStore& fallback = PreferenceStore::Current();
  EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(&fallback), nullptr);
  EXPECT_EQ(&PreferenceStore::Current(), &fallback);

  // This store lives on the stack, so SetCurrent(nullptr) has to run before the test ends, or
  // Current() would refer to a destroyed object.
  MemoryPreferenceStore mine;
  PreferenceStore::SetCurrent(&mine);
  EXPECT_EQ(&PreferenceStore::Current(), &mine);
  PreferenceStore::SetCurrent(nullptr);
  EXPECT_EQ(&PreferenceStore::Current(), &fallback);
}

}  // namespace
}  // namespace engine
