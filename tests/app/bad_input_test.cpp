// Bad input through the command line, a script's values and the run's files: each gets one clear
// message and a sane exit status, never a crash, a hang or lost data.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/app/kestrel_run_fixture.h"
#include "tests/support/files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/sqlite_write_lock.h"
#include "tests/support/unprivileged_child.h"

namespace {

namespace fs = std::filesystem;

// How often `text` occurs in `in`.
size_t Occurrences(const std::string& in, const std::string& text) {
  size_t count = 0;
  for (size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + text.size())) ++count;
  return count;
}

// Every file below `root` with its bytes.
std::map<fs::path, std::string> Snapshot(const fs::path& root) {
  std::map<fs::path, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files[entry.path()] = testing_support::ReadText(entry.path());
  }
  return files;
}

class BadInputTest : public app_test::KestrelRunFixture {
protected:
  BadInputTest() {
    // The player's data from an earlier run, to be kept whatever the bad input.
    EXPECT_EQ(Run({"sim", "--content", Path("content"), "--data-dir", Path("data"), "--level", "Drone:0", "--seconds",
                   "0.1"}),
              0)
        << err.str();
    Write("pause.jsonl", R"({"t": 1, "do": "message", "path": "GameManager", "name": "GamePaused"})");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "data" / "prefs.db", dir / "prefs-link.db");
  }

  // `args` after "sim --content <root>", with "{dir}" standing for the test's folder.
  int RunSim(std::vector<std::string> args) {
    for (std::string& a : args) {
      for (size_t at = a.find("{dir}"); at != std::string::npos; at = a.find("{dir}")) {
        a.replace(at, 5, dir.Path().string());
      }
    }
    args.insert(args.begin(), {"sim", "--content", Path("content")});
    return Run(args);
  }
  std::string ScriptFile(const char* name, const std::string& lines) {
    Write(name, lines);
    return Path(name);
  }

  // The message is on the error stream once, and not also in the log.
  void ExpectReportedOnce(const std::string& message) {
    EXPECT_EQ(Occurrences(err.str(), message), 1u) << err.str();
    for (const engine::LogCapture::Line& line : log.Lines()) {
      EXPECT_EQ(line.text.find(message), std::string::npos) << line.text;
    }
  }
};

TEST_F(BadInputTest, EachIsRefusedUpFrontWithOneMessageAndLosesNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::string timeScale = ScriptFile("scale.jsonl", R"({"t": 0, "do": "time_scale", "value": 1e18})");
  const std::string clockJump = ScriptFile("jump.jsonl", R"({"t": 0, "do": "advance_clock", "seconds": 7.5e9})");
  const std::string clockJumps = ScriptFile("jumps.jsonl",
                                            "{\"t\": 0, \"do\": \"advance_clock\", \"seconds\": 2e9}\n"
                                            "{\"t\": 1, \"do\": \"advance_clock\", \"seconds\": -2e9}");
  const std::string range = "expected a game time in seconds from 0 to 2592000 (30 days)";
  const Case cases[] = {
      // Numbers on the command line.
      {{"--seconds", "nan"}, 2, "--seconds nan: " + range},
      {{"--seconds", "1e308"}, 2, "--seconds 1e308: " + range},
      {{"--seconds", "-inf"}, 2, "--seconds -inf: " + range},
      {{"--dump-at", "inf:{dir}/state.json"}, 2, "with T a game time in seconds from 0 to 2592000"},
      {{"--seed", "12345678901234567890123"}, 2, "--seed 12345678901234567890123: expected a whole number"},
      {{"--seed", "0x10"}, 2, "--seed 0x10: expected a whole number"},
      // Levels the table does not have.
      {{"--level", "Drone:2147483647"}, 2, "--level Drone:2147483647: mode Drone has only level 0 in the level table"},
      {{"--level", "Drone:2147483648"}, 2, "--level Drone:2147483648: expected MODE:INDEX"},
      {{"--level", "Tank:0"}, 2, "--level Tank:0: mode Tank has no levels in the level table"},
      // A script's values.
      {{"--script", timeScale}, 2, "scale.jsonl:1: \"value\": expected a number <= 100, got 1e+18"},
      {{"--script", clockJump}, 2, "jump.jsonl:1: \"seconds\": expected a number <= 3155760000"},
      {{"--script", clockJumps},
       2,
       "jumps.jsonl:2: \"seconds\": the script's clock jumps add up to more than 100 years"},
      {{"--script", "{dir}/folder"}, 2, "folder: is a folder, not a script file"},
      // Outputs that would overwrite an input or the player's data, or cannot be written.
      {{"--data-dir", "{dir}/data", "--events", "{dir}/data/prefs.db"},
       1,
       "--events " + Path("data/prefs.db") + ": it is " + Path("data/prefs.db") + " of the data folder"},
      {{"--data-dir", "{dir}/data", "--events", "{dir}/prefs-link.db"},
       1,
       "prefs-link.db: it is " + Path("data/prefs.db")},
      {{"--data-dir", "{dir}/data/../data", "--dump-at", "1:{dir}/data/analytics.log"},
       1,
       "analytics.log of the data folder"},
      {{"--script", "{dir}/pause.jsonl", "--events", "{dir}/./pause.jsonl"}, 1, "it is the script"},
      {{"--events", "{dir}/content/scenes/Gameplay.json"}, 1, "it is a file of the content at"},
      {{"--events", "{dir}/e.jsonl", "--dump-at", "1:{dir}/folder/../e.jsonl"}, 1, "a --dump-at writes the same file"},
      {{"--dump-at", "1:{dir}/no/such/folder/state.json"}, 1, "cannot write the scene dump"},
      {{"--dump-at", "1:{dir}/folder"}, 1, "folder: Is a directory"},
      // Folders and files mistaken for each other.
      {{"--data-dir", "{dir}/pause.jsonl"}, 1, "data directory " + Path("pause.jsonl") + ": Not a directory"},
  };
  const std::map<fs::path, std::string> before = Snapshot(dir.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    log.Clear();
    EXPECT_EQ(RunSim(c.args), c.status);
    ExpectReportedOnce(c.message);
    EXPECT_EQ(Snapshot(dir.Path()), before) << "a refused run changed or left files";
  }
}

TEST_F(BadInputTest, AFileGivenAsTheContentFolderIsNamedAsNoFolder) {
  EXPECT_EQ(Run({"sim", "--content", Path("pause.jsonl")}), 2);
  ExpectReportedOnce("the content folder " + Path("pause.jsonl") + " is not a folder");
}

TEST_F(BadInputTest, ARelativeHomeIsNoHome) {
  testing_support::ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  testing_support::ScopedEnv home("HOME", "relative/home");
  // The window opens the player's session before its window; the session alone shows the fault.
  const app::PlayFunction sessionOnly = [](const app::PlayOptions& options, const app::RunEnvironment& environment,
                                           std::ostream&, std::ostream& faults) {
    int status = 0;
    return app::GameSession::Open(options.run, environment, faults, status) != nullptr ? 0 : status;
  };
  EXPECT_EQ(Run({"play", "--content", Path("content")}, sessionOnly), 1);
  ExpectReportedOnce("HOME (relative/home) is not an absolute path; pass --data-dir");
  EXPECT_FALSE(fs::exists("relative"));
}

// A name that shares its 32-bit hash with a method of the component reaches nothing: "ayp2lv"
// and "displayGameWin" hash alike.
TEST_F(BadInputTest, AScriptNameSharingAMethodsHashCallsNothing) {
  const std::string script = ScriptFile(
      "collide.jsonl",
      "{\"t\": 0.5, \"do\": \"call\", \"path\": \"GameManager\", \"component\": \"GameController\", \"method\": "
      "\"ayp2lv\"}\n"
      "{\"t\": 0.5, \"do\": \"message\", \"path\": \"GameManager\", \"name\": \"ayp2lv\"}");
  ASSERT_EQ(RunSim({"--level", "Drone:0", "--seconds", "1", "--script", script, "--events", "{dir}/e.jsonl"}), 0)
      << err.str();
  const std::string events = Read("e.jsonl");
  EXPECT_NE(events.find("script line 1: GameController has no callable method ayp2lv"), std::string::npos) << events;
  EXPECT_EQ(events.find("game_ended"), std::string::npos) << events;
  EXPECT_EQ(events.find("Completed"), std::string::npos) << events;
}

// Preference writes that fail after their retries end the run with exit 1 and say so.
class PreferenceWriteTest : public BadInputTest {
protected:
  // The data folder's last mode is Drone: a Story level makes the run write the change.
  static std::vector<std::string> ChangingRun() {
    return {"--data-dir", "{dir}/data", "--level", "Story:0", "--seconds", "0.5"};
  }
  const std::string gaveUp = "gave up after 10 tries";
};

TEST_F(PreferenceWriteTest, ALockHeldByAnotherConnectionEndsTheRun) {
  testing_support::SqliteWriteLock lock(dir / "data" / "prefs.db");
  ASSERT_TRUE(lock.Held()) << lock.Error();
  EXPECT_EQ(RunSim(ChangingRun()), 1);
  ExpectReportedOnce("data/prefs.db: cannot write 1 changes: database is locked; " + gaveUp);
  EXPECT_NE(err.str().find("the changes since the last write are lost"), std::string::npos) << err.str();
}

TEST_F(PreferenceWriteTest, AReadOnlyFileEndsTheRun) {
  // The child that runs the game cannot write the file, even where the tests run as root.
  fs::permissions(dir.Path(), fs::perms::all);
  fs::permissions(dir / "data", fs::perms::all);
  fs::permissions(dir / "data" / "analytics.log", fs::perms::all);
  fs::permissions(dir / "data" / "prefs.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string message = "data/prefs.db: cannot write 1 changes: attempt to write a readonly database; " + gaveUp;
  const int code = testing_support::RunUnprivileged([&] {
    const int status = RunSim(ChangingRun());
    if (status != 1) return 10 + status;
    return Occurrences(err.str(), message) == 1 ? 0 : 20;
  });
  EXPECT_EQ(code, 0) << "10 + exit status, or 20 for a wrong message";
}

}  // namespace
