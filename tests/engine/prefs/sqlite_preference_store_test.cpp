/*
 * Tests how SqlitePreferenceStore treats its file: when changes are written, what a killed process
 * leaves behind, and what happens when the file is locked, read-only, damaged or impossible to
 * create. The fixture gives each test its own temp folder and one path, and its Open() can be
 * called repeatedly to look at the same file through a new store. Writes stay in memory until
 * Flush or close, so the tests close or flush a store before they judge the file. Bad files are
 * made by spoiling the bytes of a good one, and LogCapture counts the error lines that result.
 */
#include "engine/prefs/sqlite_preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "tests/support/files.h"
#include "tests/support/sqlite_write_lock.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged_child.h"

namespace engine {
namespace {

using Bytes = std::string;
using testing_support::ReadText;
using testing_support::WriteText;

// The seed is fixed by the caller, so a failing run can be repeated with the same bytes.
Bytes Garbage(size_t size, uint64_t seed) {
  Random random(seed);
  Bytes bytes(size, 0);
  for (char& byte : bytes) byte = static_cast<char>(random.Range(0, 256));
  return bytes;
}

class SqlitePreferenceStoreFileTest : public ::testing::Test {
protected:
  // The path is read at each call, so a test may point file elsewhere first. Without a status, a
  // failed open writes its own error line.
  std::unique_ptr<SqlitePreferenceStore> Open(Status* status = nullptr) {
    return SqlitePreferenceStore::Open(file, status);
  }

  // A good store file holding a few values, closed (so the file alone holds everything).
  Bytes MakeGoodFile() {
    auto store = Open();
    EXPECT_NE(store, nullptr);
    if (store == nullptr) return {};
    store->SetInt("coins", 40);
    store->SetString("nextEnergyTime", "03/14/2024 09:26:53");
    store.reset();
    return ReadText(file);
  }

  // The += appends to the file name without a separator, so Aside(1) is prefs.db.corrupt-1 in the
  // same folder. The / operator would name an entry below prefs.db instead.
  std::filesystem::path Aside(int n) const {
    std::filesystem::path aside = file;
    aside += ".corrupt-" + std::to_string(n);
    return aside;
  }

  TempDir dir;
  // Initialized from dir, so it must stay declared after it.
  std::filesystem::path file = dir / "prefs.db";
};

TEST_F(SqlitePreferenceStoreFileTest, FlushWritesOneTransactionAndNothingWhenNothingChanged) {
  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->Flush().Ok());
  EXPECT_EQ(store->FlushedTransactions(), 0);

  // Three sets and the delete of an absent key must share a single transaction, which takes the
  // count from 0 to 1.
  store->SetInt("coins", 90);
  store->SetFloat("sfx", 0.5f);
  store->SetString("nextEnergyTime", "soon");
  store->DeleteKey("gold");
  EXPECT_TRUE(store->Flush().Ok());
  EXPECT_EQ(store->FlushedTransactions(), 1);

  EXPECT_TRUE(store->Flush().Ok());
  // Neither call changes what the store holds, so the next flush has nothing to write and the
  // count stays at 1. Deleting "coins" further down is a real change and takes it to 2.
  store->SetInt("coins", 90);  // the value it already holds
  store->DeleteKey("music");   // never there
  EXPECT_TRUE(store->Flush().Ok());
  EXPECT_EQ(store->FlushedTransactions(), 1);

  store->DeleteKey("coins");
  EXPECT_TRUE(store->Flush().Ok());
  EXPECT_EQ(store->FlushedTransactions(), 2);
}

TEST_F(SqlitePreferenceStoreFileTest, WritesReachTheFileAtFlushAndAtClose) {
  auto writer = Open();
  ASSERT_NE(writer, nullptr);
  writer->SetInt("coins", 70);
  writer->SetInt("gold", 3);
  // A second store on the same path sees what the file holds, not the writer's pending changes.
  // The temporary store is closed again at the end of the statement.
  EXPECT_FALSE(Open()->HasKey("coins"));  // still in memory only

  ASSERT_TRUE(writer->Flush().Ok());
  EXPECT_EQ(Open()->GetInt("coins"), 70);

  writer->DeleteKey("coins");
  writer->SetInt("gold", 4);
  writer.reset();  // closing flushes
  auto reader = Open();
  EXPECT_FALSE(reader->HasKey("coins"));
  EXPECT_EQ(reader->GetInt("gold"), 4);
}

TEST_F(SqlitePreferenceStoreFileTest, DeleteAllReachesTheFile) {
  auto store = Open();
  ASSERT_NE(store, nullptr);
  store->SetInt("coins", 70);
  store->SetFloat("sfx", 0.25f);
  ASSERT_TRUE(store->Flush().Ok());
  // Both values are already in the file, so the delete has to remove stored rows and not just
  // pending changes. No Flush follows: closing must carry it out.
  store->DeleteAll();
  store.reset();

  store = Open();
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_FALSE(store->HasKey("sfx"));
}

// The values one end-of-frame flush writes in the kill test.
void WriteFrame(PreferenceStore& store) {
  // Together with the three values below this makes 23 keys for one flush. The test calls the
  // function in the child and again on a memory store, so both sides use the same values.
  for (int level = 0; level < 20; ++level) store.SetInt("M0levelUnlocked" + std::to_string(level), 1);
  store.SetInt("coins", 340);
  store.SetFloat("music", 0.75f);
  store.SetString("nextEnergyTime", "03/14/2024 09:26:53");
}

TEST_F(SqlitePreferenceStoreFileTest, FlushedValuesSurviveAKilledProcess) {
  // The child works on the same path as the parent. It leaves through _exit or a signal, so it
  // does not run the parent's test teardown or remove the shared temp folder.
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // No test macros here: the child only reports through how it ends.
    auto store = Open();
    if (store == nullptr) _exit(2);
    WriteFrame(*store);
    if (!store->Flush().Ok()) _exit(3);
    store->SetInt("gold", 12);  // the frame the kill interrupts
    // SIGKILL cannot be caught, so the store's destructor does not run and cannot flush. What the
    // parent finds must come from the explicit Flush above.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  // Waiting first makes sure the child is gone before the parent opens the file.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Exit code 2 means the store did not open, 3 that the flush failed and 4 that the kill did not
  // take effect. -1 means that another signal ended the child.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child ended otherwise, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

  LogCapture log;
  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  MemoryPreferenceStore expected;
  WriteFrame(expected);
  for (int level = 0; level < 20; ++level) {
    std::string key = "M0levelUnlocked" + std::to_string(level);
    // The default -1 tells a missing key apart from the stored 1.
    EXPECT_EQ(store->GetInt(key, -1), 1) << key;
  }
  EXPECT_EQ(store->GetInt("coins"), expected.GetInt("coins"));
  EXPECT_EQ(store->GetFloat("music"), expected.GetFloat("music"));
  EXPECT_EQ(store->GetString("nextEnergyTime"), expected.GetString("nextEnergyTime"));
}

TEST_F(SqlitePreferenceStoreFileTest, ALockHeldElsewhereIsWaitedOutWhenShortAndCountedWhenNot) {
  MakeGoodFile();
  LogCapture log;
  auto store = Open();
  ASSERT_NE(store, nullptr);
  {
    testing_support::SqliteWriteLock lock(file);
    ASSERT_TRUE(lock.Held()) << lock.Error();
    // The file holds 40, so this is a real change. Without one, Flush would have nothing to write
    // and would not run into the lock.
    store->SetInt("coins", 41);
    for (int tries = 1; tries <= 2; ++tries) {
      const Status status = store->Flush();
      EXPECT_FALSE(status.Ok());
      EXPECT_NE(status.detail.find("database is locked"), std::string::npos) << status.detail;
      // The count goes up with each failed try, 1 and then 2, while the log gets a line for the
      // first one alone.
      EXPECT_EQ(store->FailedFlushesInARow(), tries);
      EXPECT_EQ(store->LastFailure().detail, status.detail);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1);  // one line per run of failures
  }
  EXPECT_TRUE(store->Flush().Ok());  // the kept change goes once the lock is gone
  EXPECT_EQ(store->FailedFlushesInARow(), 0);
  EXPECT_TRUE(store->LastFailure().Ok());

  // A lock let go within the busy timeout is waited for: the flush writes.
  testing_support::SqliteWriteLock shortLock(file);
  ASSERT_TRUE(shortLock.Held()) << shortLock.Error();
  store->SetInt("coins", 42);
  // The lock is released from another thread because Flush blocks this one while it waits. The
  // lambda refers to shortLock, so the thread must be joined before that object is destroyed, and
  // a thread still joinable at its own destruction would end the program.
  std::thread release([&shortLock] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    shortLock.Release();
  });
  const Status waited = store->Flush();
  release.join();
  EXPECT_TRUE(waited.Ok()) << waited.detail;
  store.reset();
  EXPECT_EQ(Open()->GetInt("coins"), 42);
}

TEST_F(SqlitePreferenceStoreFileTest, AReadOnlyFileFailsEveryFlushAndKeepsTheChanges) {
  MakeGoodFile();
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);  // the child makes the WAL files
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  // Root ignores permission bits, so the flushes have to run in a process without that right. The
  // child reports by number: 1 for no store, 2 for a flush that succeeded or failed with another
  // error, 3 for a wrong failure count and 4 for a lost change.
  const int code = testing_support::RunUnprivileged([this] {
    LogCapture log;
    auto store = Open();
    if (store == nullptr) return 1;
    store->SetInt("coins", 41);
    for (int tries = 1; tries <= 3; ++tries) {
      const Status status = store->Flush();
      if (status.Ok() || status.detail.find("readonly database") == std::string::npos) return 2;
      if (store->FailedFlushesInARow() != tries) return 3;
    }
    return store->GetInt("coins") == 41 ? 0 : 4;
  });
  EXPECT_EQ(code, 0);
  // The 41 lived in the child's memory alone. The child's store is closed when the lambda returns,
  // and the file must still hold 40 after that.
  EXPECT_EQ(Open()->GetInt("coins"), 40);
}

// How a bad file is made from the bytes of a good one.
struct BadFileCase {
  const char* name;
  // Takes the good bytes by value, so a case can edit its copy and return it while the test keeps
  // the original.
  std::function<Bytes(Bytes good)> spoil;
  const char* what;  // part of the error line
};

void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

// The schema version is the big-endian int at byte 60 of an SQLite file header.
Bytes WithSchemaVersion(Bytes bytes, uint8_t version) {
  // The version fits in the lowest byte, so the other three are cleared: 7 is stored as 00 00 00
  // 07. Here at() throws if the input is too short to hold the header field.
  bytes.at(60) = 0;
  bytes.at(61) = 0;
  bytes.at(62) = 0;
  bytes.at(63) = static_cast<char>(version);
  return bytes;
}

// The base fixture already derives from Test, so this adds only the parameter interface.
// TestWithParam would bring in Test a second time.
class SqliteBadFileTest : public SqlitePreferenceStoreFileTest, public ::testing::WithParamInterface<BadFileCase> {};

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteBadFileTest,
    ::testing::Values(BadFileCase{"Garbage", [](const Bytes&) { return Garbage(5000, 7); }, "not a database"},
                      BadFileCase{"NewerSchemaVersion",
                                  [](Bytes good) { return WithSchemaVersion(std::move(good), 7); },
                                  "schema version 7, expected 1"},
                      BadFileCase{"AnotherProgramsDatabase",
                                  [](Bytes good) { return WithSchemaVersion(std::move(good), 0); }, "other tables"},
                      BadFileCase{"TableOfAnotherShape",
                                  [](Bytes good) {
                                    // Renames the values table in the schema text on page 1, version kept.
                                    const std::string_view name = "prefs";
                                    // The search stops at the end of the first 4096-byte page, so
                                    // table contents on later pages are left alone.
                                    auto end = good.begin() + 4096;
                                    auto it = std::search(good.begin(), end, name.begin(), name.end());
                                    for (; it != end; it = std::search(it, end, name.begin(), name.end())) {
                                      // Turning "prefs" into "prefz" keeps the length, so no
                                      // offset in the page moves. It also means the next search,
                                      // which starts at the same place, no longer matches here and
                                      // the loop moves on.
                                      it[4] = 'z';
                                    }
                                    return good;
                                  },
                                  "wrong schema"},
                      BadFileCase{"DamagedTablePage",
                                  [](Bytes good) {
                                    // Page 2 (bytes 4096..8191) is the root of the values table.
                                    Bytes noise = Garbage(4096, 11);
                                    // Page 1 is left whole, so the header, version and schema
                                    // still look right and the damage lies in the table's own
                                    // page.
                                    std::copy(noise.begin(), noise.end(), good.begin() + 4096);
                                    return good;
                                  },
                                  "quick check failed"}),
    [](const ::testing::TestParamInfo<BadFileCase>& param) { return std::string(param.param.name); });

TEST_P(SqliteBadFileTest, IsMovedAsideWithOneErrorAndTheStoreStartsFromDefaults) {
  Bytes good = MakeGoodFile();
  // Two full pages are needed, since the DamagedTablePage case overwrites bytes 4096 to 8191 in
  // place.
  ASSERT_GE(good.size(), 8192u);
  const Bytes bad = GetParam().spoil(good);
  WriteText(file, bad);

  LogCapture log;
  Status status;
  auto store = Open(&status);
  ASSERT_NE(store, nullptr);
  // Recovery counts as success: the status is Ok, yet its detail says that the old file was moved.
  EXPECT_TRUE(status.Ok());
  EXPECT_NE(status.detail.find("moved aside"), std::string::npos) << status.detail;
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_EQ(store->GetInt("coins", 100), 100);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().what)) << log.Lines().front().text;
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  // The file moved aside must match the spoiled one byte for byte, so nothing may be written to it
  // before the move.
  EXPECT_EQ(ReadText(Aside(1)), bad);

  // The fresh file works and stays quiet.
  store->SetInt("coins", 55);
  // Closing writes the 55. The log is cleared afterwards so that the check below covers the second
  // open alone.
  store.reset();
  log.Clear();
  store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 55);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(ReadText(Aside(1)), bad);
}

TEST_F(SqlitePreferenceStoreFileTest, AFileMovedAsideEarlierIsKept) {
  // With the first number taken, the bad file must go to the next one, Aside(2), and the older
  // copy must not be overwritten.
  const Bytes earlier = {'o', 'l', 'd'};
  WriteText(Aside(1), earlier);
  const Bytes bad = Garbage(3000, 5);
  WriteText(file, bad);

  LogCapture log;
  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(ReadText(Aside(1)), earlier);
  EXPECT_EQ(ReadText(Aside(2)), bad);
  EXPECT_TRUE(log.Contains(LogLevel::Error, Aside(2).string()));
}

TEST_F(SqlitePreferenceStoreFileTest, AMissingOrEmptyFileOpensQuietly) {
  for (bool emptyFileFirst : {false, true}) {
    SCOPED_TRACE(emptyFileFirst ? "empty file" : "no file");
    // The first round leaves a database behind, which has to go before the second round puts its
    // empty file there.
    std::filesystem::remove(file);
    if (emptyFileFirst) WriteText(file, {});  // as a crash right after creating it leaves
    LogCapture log;
    Status status;
    auto store = Open(&status);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(status.Ok());
    EXPECT_TRUE(status.detail.empty()) << status.detail;
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(std::filesystem::exists(Aside(1)));
  }
}

TEST_F(SqlitePreferenceStoreFileTest, AFileThatCannotBeMadeGivesNoStoreAndOneError) {
  // SQLite creates a missing database file but not a missing folder, so this path cannot be
  // opened. Both the open and the checks below read the changed member.
  file = dir / "missing-folder" / "prefs.db";
  LogCapture log;
  Status status;
  EXPECT_EQ(Open(&status), nullptr);
  EXPECT_FALSE(status.Ok());
  EXPECT_NE(status.detail.find(file.string()), std::string::npos) << status.detail;
  EXPECT_EQ(log.Count(LogLevel::Error), 0);  // the caller reports the status
  EXPECT_EQ(Open(nullptr), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // Neither attempt may have created the folder to make the open work.
  EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
}

}  // namespace
}  // namespace engine
