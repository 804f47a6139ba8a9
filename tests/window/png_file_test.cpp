/*
 * Writes tiny images with the app's PNG writer, reads them back with the tests' own reader, and
 * checks what the writer reports when it refuses.
 */
#include "app/window/png_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/window/png_image.h"

namespace {

TEST(PngFileTest, AnImageReadsBackPixelForPixelTopRowFirst) {
  engine::TempDir dir;
  // 3 x 2: a red, green, blue top row over a black, grey, white one.
  const std::vector<std::uint8_t> rgb{255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 128, 128, 128, 255, 255, 255};
  ASSERT_EQ(app::WritePng(dir / "a.png", 3, 2, rgb), "");
  const window_test::PngImage image = window_test::ReadPng(dir / "a.png");
  ASSERT_EQ(image.error, "");
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.rgb, rgb);
  // The last pixel of the top row is blue; with the rows flipped it would be white.
  EXPECT_EQ(image.At(2, 0), 0x0000ffu);
  EXPECT_EQ(image.At(1, 1), 0x808080u);
}

TEST(PngFileTest, AWrongSizeOrAnUnwritableFileIsSaidAndNothingIsWritten) {
  engine::TempDir dir;
  // These 18 bytes fit 3 x 2 but not 3 x 3, so the last call fails for its missing folder alone.
  const std::vector<std::uint8_t> rgb(3 * 2 * 3);
  EXPECT_EQ(app::WritePng(dir / "a.png", 3, 3, rgb), "an image of 3 x 3 pixels needs 27 bytes, not 18");
  EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
  EXPECT_NE(app::WritePng(dir / "none" / "a.png", 3, 2, rgb).find("cannot write"), std::string::npos);
}

}  // namespace
