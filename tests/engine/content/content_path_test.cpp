// Content paths stay inside their root.
#include "engine/content/src/content_path.h"

#include <gtest/gtest.h>

#include "tests/engine/content/content_files.h"
#include "tests/support/temp_dir.h"

namespace content_test {
namespace {

struct PathCase {
  const char* relative;
  const char* refusal;  // a part of the reason; nullptr when allowed
};

// Each case gets a fresh fixture, so the files and links are built anew in a temporary directory
// of its own.
class ContentPathTest : public testing::TestWithParam<PathCase> {
protected:
  ContentPathTest() {
    WriteContent(dir.Path(), "outside/Secret.json", "{}");
    WriteContent(dir.Path(), "content/scenes/A.json", "{}");
    // This link sits inside content but points at its sibling directory. A path through it is
    // relative and has no "..", so only following the link reveals that it leaves the root.
    std::filesystem::create_symlink(dir / "outside", dir / "content/escape");
    // A link whose target is still under content must stay usable, so links as such are not
    // refused.
    std::filesystem::create_symlink(dir / "content/scenes", dir / "content/alias");
  }
  engine::TempDir dir;
};

TEST_P(ContentPathTest, RefusesPathsThatLeaveTheRoot) {
  const PathCase& c = GetParam();
  const engine::ContentPath path = engine::ResolveContentPath(dir / "content", c.relative);
  if (c.refusal == nullptr) {
    EXPECT_TRUE(path.Ok()) << path.status.detail;
    // The value keeps the path as written: alias/A.json resolves to content/alias/A.json, not to
    // the link's target under scenes.
    EXPECT_EQ(path.value, dir / "content" / c.relative);
  } else {
    EXPECT_FALSE(path.Ok());
    EXPECT_NE(path.status.detail.find(c.refusal), std::string::npos) << path.status.detail;
  }
}

// Neither scenes/New.json nor escape/Missing.json exists, yet the first is allowed and the second
// refused.
INSTANTIATE_TEST_SUITE_P(Content, ContentPathTest,
                         testing::Values(PathCase{"scenes/A.json", nullptr}, PathCase{"scenes/New.json", nullptr},
                                         PathCase{"alias/A.json", nullptr}, PathCase{"", "empty"},
                                         PathCase{"/etc/hosts", "is absolute"},
                                         PathCase{"../outside/Secret.json", "\"..\""},
                                         PathCase{"scenes/../../outside/Secret.json", "\"..\""},
                                         PathCase{"escape/Secret.json", "symbolic link"},
                                         PathCase{"escape/Missing.json", "symbolic link"}));

}  // namespace
}  // namespace content_test
