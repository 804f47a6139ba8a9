// The mipmap levels made on the CPU: sizes halve down to one texel, each texel the rounded mean
// of the block above it, and a side already one texel wide stays one wide.
#include "app/render/mipmaps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/render/procedural_texture.h"

namespace {

using render::HalveImage;
using render::Image;

// Every byte of every texel set to the same value.
Image Grey(int width, int height, const std::vector<std::uint8_t>& values) {
  Image image{width, height, {}};
  for (std::uint8_t v : values) image.rgba.insert(image.rgba.end(), {v, v, v, v});
  return image;
}

TEST(MipmapsTest, ALevelAveragesEachBlockRoundedToNearest) {
  // Rows from the bottom: the left block 0, 1, 4, 5 (mean 2.5 rounds up), the right 2, 3, 6, 255.
  const Image half = HalveImage(Grey(4, 2, {0, 1, 2, 3, 4, 5, 6, 255}));
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 1);
  EXPECT_EQ(half.rgba, (std::vector<std::uint8_t>{3, 3, 3, 3, 67, 67, 67, 67}));
}

TEST(MipmapsTest, ASideOneTexelWideStaysOneAndAveragesAlongTheOther) {
  struct Case {
    int width, height;
    std::vector<std::uint8_t> texels;
    int wantWidth, wantHeight;
    std::vector<std::uint8_t> want;
  };
  for (const Case& c : {Case{4, 1, {10, 20, 30, 41}, 2, 1, {15, 36}}, Case{1, 2, {100, 201}, 1, 1, {151}},
                        Case{1, 1, {77}, 1, 1, {77}}, Case{3, 2, {0, 4, 250, 8, 12, 250}, 1, 1, {6}}}) {
    const Image half = HalveImage(Grey(c.width, c.height, c.texels));
    EXPECT_EQ(half.width, c.wantWidth) << c.width << " x " << c.height;
    EXPECT_EQ(half.height, c.wantHeight) << c.width << " x " << c.height;
    EXPECT_EQ(half.rgba, Grey(c.wantWidth, c.wantHeight, c.want).rgba) << c.width << " x " << c.height;
  }
}

TEST(MipmapsTest, ChannelsAreAveragedApart) {
  Image image{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0}};
  EXPECT_EQ(HalveImage(image).rgba, (std::vector<std::uint8_t>{64, 64, 64, 128}));
}

}  // namespace
