#pragma once
// Reads back the screenshots the window writes, as 8-bit RGB, for tests.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace window_test {

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // the top row first
  std::string error;              // empty when read

  // The colour at (x, y) from the top left as 0xRRGGBB.
  std::uint32_t At(int x, int y) const;
  // The pixels of the rectangle from (x, y), `w` by `h`, row by row.
  std::vector<std::uint32_t> Region(int x, int y, int w, int h) const;
  // The number of distinct colours in the rectangle from (x, y), `w` by `h` pixels.
  size_t Colours(int x, int y, int w, int h) const;
};

PngImage ReadPng(const std::filesystem::path& file);

}  // namespace window_test
