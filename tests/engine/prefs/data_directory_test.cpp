/*
 * Checks which folder DataDirectory picks, that the folder exists afterwards, and who reports a
 * failure. Each table row gives an override, XDG_DATA_HOME and HOME, with paths placed below a
 * fresh temp folder. The test sets both variables through ScopedEnv before the first call, then
 * runs two rounds, so creating the folder and finding it again are both covered.
 */
#include "engine/prefs/data_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/base/log.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

using testing_support::ScopedEnv;

struct DirectoryCase {
  const char* name;
  std::string overrideDir;                 // below the temp folder; empty for none
  std::optional<std::string> xdgDataHome;  // "@" stands for the temp folder
  std::optional<std::string> home;
  std::string expected;  // below the temp folder; empty for a failure
};

void PrintTo(const DirectoryCase& c, std::ostream* out) { *out << c.name; }

class DataDirectoryTest : public ::testing::TestWithParam<DirectoryCase> {
protected:
  // The table is built before a test's temp folder exists, so its paths carry a placeholder that
  // is filled in here. "@/xdg" becomes the temp path plus "/xdg", while "relative/xdg", an empty
  // string and nullopt pass through unchanged.
  std::optional<std::string> InTemp(const std::optional<std::string>& value) const {
    if (!value || value->empty() || value->front() != '@') return value;
    return dir.Path().string() + value->substr(1);
  }

  TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(
    Sources, DataDirectoryTest,
    ::testing::Values(DirectoryCase{"OverrideWins", "given/deeper", "@/xdg", "@/home", "given/deeper"},
                      DirectoryCase{"XdgDataHome", "", "@/xdg", "@/home", "xdg/kestrel"},
                      DirectoryCase{"RelativeXdgIsIgnored", "", "relative/xdg", "@/home", "home/.local/share/kestrel"},
                      DirectoryCase{"EmptyXdgIsIgnored", "", "", "@/home", "home/.local/share/kestrel"},
                      DirectoryCase{"HomeOnly", "", std::nullopt, "@/home", "home/.local/share/kestrel"},
                      DirectoryCase{"NeitherSet", "", std::nullopt, std::nullopt, ""},
                      DirectoryCase{"RelativeHomeIsRefused", "", std::nullopt, "relative/home", ""},
                      DirectoryCase{"RelativeHomeGivesWayToXdg", "", "@/xdg", "relative/home", "xdg/kestrel"},
                      DirectoryCase{"UnderARegularFile", "a-file/kestrel", std::nullopt, "@/home", ""}),
    [](const ::testing::TestParamInfo<DirectoryCase>& param) { return std::string(param.param.name); });

TEST_P(DataDirectoryTest, PicksTheFolderInOrderAndCreatesIt) {
  const DirectoryCase& c = GetParam();
  // This regular file blocks the path a-file/kestrel. HOME is usable in that case, so the expected
  // failure also shows that a bad override does not fall through to the next source.
  std::ofstream(dir / "a-file") << "not a folder";
  ScopedEnv xdg("XDG_DATA_HOME", InTemp(c.xdgDataHome));
  ScopedEnv home("HOME", InTemp(c.home));
  // An empty override has to stay empty, as joining it to dir would name the temp folder itself.
  std::string overrideDir = c.overrideDir.empty() ? "" : (dir / c.overrideDir).string();

  LogCapture log;
  Status status;
  for (int call = 0; call < 2; ++call) {  // the second call finds the folder there
    std::filesystem::path found = DataDirectory(overrideDir, &status);
    // In a failing case the error count goes from 0 to 1 in the first round and from 1 to 2 in the
    // second.
    if (c.expected.empty()) {
      EXPECT_TRUE(found.empty()) << found;
      EXPECT_FALSE(status.Ok());
      EXPECT_FALSE(status.detail.empty());
      EXPECT_EQ(log.Count(LogLevel::Error), call);  // the caller reports the status
      EXPECT_TRUE(DataDirectory(overrideDir).empty());
      EXPECT_EQ(log.Count(LogLevel::Error), call + 1);  // a caller without a status gets the line
    } else {
      EXPECT_EQ(found, dir / c.expected);
      EXPECT_TRUE(status.Ok()) << status.detail;
      EXPECT_TRUE(std::filesystem::is_directory(found));
      EXPECT_TRUE(log.Lines().empty());
    }
  }
}

}  // namespace
}  // namespace engine
