/*
 * Checks where the game looks for its content folder. The arguments are an override, the
 * executable's folder and the current folder; an empty override starts a search upwards from the
 * second and then the third. The result carries either a path or an error text.
 */
#include "app/content_root.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

class ContentRootTest : public ::testing::Test {
protected:
  // <dir>/repo/content/build.json, <dir>/repo/build/app (the executable's folder), <dir>/elsewhere.
  ContentRootTest() {
    std::filesystem::create_directories(dir / "repo" / "content");
    std::filesystem::create_directories(dir / "repo" / "build" / "app");
    std::filesystem::create_directories(dir / "elsewhere");
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test searches for it.
    std::ofstream(dir / "repo" / "content" / "build.json") << R"({"scenes": []})";
  }
  engine::TempDir dir;
};

TEST_F(ContentRootTest, FoundAboveTheExecutableThenAboveTheCurrentFolder) {
  app::ContentRoot fromExe = app::FindContentRoot("", dir / "repo" / "build" / "app", dir / "elsewhere");
  EXPECT_EQ(fromExe.error, "");
  EXPECT_EQ(fromExe.path, dir / "repo" / "content");

  // Nothing lies above `elsewhere` in the test's tree, so the search goes on from the current
  // folder, repo/build.
  app::ContentRoot fromCwd = app::FindContentRoot("", dir / "elsewhere", dir / "repo" / "build");
  EXPECT_EQ(fromCwd.path, dir / "repo" / "content");
}

// The nearer build/content lacks build.json, so the search must climb on to repo/content.
TEST_F(ContentRootTest, AContentFolderWithoutBuildOrderIsPassedOver) {
  std::filesystem::create_directories(dir / "repo" / "build" / "content");
  EXPECT_EQ(app::FindContentRoot("", dir / "repo" / "build" / "app", dir / "elsewhere").path, dir / "repo" / "content");
}

TEST_F(ContentRootTest, TheOverrideWinsAndMustExist) {
  EXPECT_EQ(app::FindContentRoot((dir / "elsewhere").string(), dir / "repo" / "build" / "app", dir.Path()).path,
            dir / "elsewhere");
  // A missing override is an error even though the executable's folder would lead to content.
  app::ContentRoot missing = app::FindContentRoot((dir / "nope").string(), dir / "repo" / "build" / "app", dir.Path());
  EXPECT_TRUE(missing.path.empty());
  EXPECT_NE(missing.error.find("nope does not exist"), std::string::npos) << missing.error;
}

TEST_F(ContentRootTest, NoneFoundSaysWhereItLookedAndWhatToDo) {
  app::ContentRoot none = app::FindContentRoot("", dir / "elsewhere", dir / "elsewhere");
  EXPECT_TRUE(none.path.empty());
  EXPECT_NE(none.error.find("pass --content DIR"), std::string::npos) << none.error;
  EXPECT_NE(none.error.find((dir / "elsewhere").string()), std::string::npos) << none.error;
}

}  // namespace
