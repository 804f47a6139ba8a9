// The procedural textures made ahead: each kind's chain is the one made on the spot, whether the
// worker made it or it is asked for again; other names have none.
#include "app/render/texture_prefetch.h"

#include <gtest/gtest.h>

#include <string>

#include "app/render/mipmaps.h"

namespace {

using render::Image;

void ExpectSameChain(const std::vector<Image>& got, const std::vector<Image>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t level = 0; level < got.size(); ++level) {
    EXPECT_EQ(got[level].width, want[level].width);
    EXPECT_EQ(got[level].height, want[level].height);
    EXPECT_TRUE(got[level].rgba == want[level].rgba) << "level " << level;
  }
}

TEST(TexturePrefetchTest, EachKindComesWithTheChainMadeOnTheSpotTheFirstTimeAndAfter) {
  render::TexturePrefetch prefetch;
  for (std::string_view kind : render::kProceduralKinds) {
    const std::string name = std::string(render::kProceduralPrefix) + std::string(kind);
    SCOPED_TRACE(name);
    const std::vector<Image> made = render::MipChain(*render::MakeProceduralTexture(name));
    EXPECT_EQ(made.back().width, 1);
    for (int time = 0; time < 2; ++time) {
      std::optional<std::vector<Image>> taken = prefetch.Take(name);
      ASSERT_TRUE(taken.has_value());
      ExpectSameChain(*taken, made);
    }
  }
}

TEST(TexturePrefetchTest, NamesThatAreNoProceduralTextureHaveNone) {
  render::TexturePrefetch prefetch;
  for (const char* name : {"", "grass", "procedural/", "procedural/marble", "textures/grass.png"}) {
    EXPECT_FALSE(prefetch.Take(name).has_value()) << name;
  }
}

TEST(TexturePrefetchTest, OneDroppedBeforeItsWorkerFinishesStopsCleanly) {
  for (int run = 0; run < 3; ++run) render::TexturePrefetch prefetch;
}

}  // namespace
