/*
 * Decodes a PNG through libpng's simplified API into packed RGB bytes, which the pixel queries
 * then index. A libpng failure comes back as text in the image.
 */
#include "tests/window/png_image.h"

#include <png.h>

#include <set>

namespace window_test {

std::uint32_t PngImage::At(int x, int y) const {
  // Three bytes a pixel, no row padding: in an image 3 wide, (1, 1) is pixel 4, at bytes 12 to 14.
  // The caller keeps x and y inside the image.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  return static_cast<std::uint32_t>(rgb[i]) << 16 | static_cast<std::uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2];
}

std::vector<std::uint32_t> PngImage::Region(int x, int y, int w, int h) const {
  std::vector<std::uint32_t> pixels;
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) pixels.push_back(At(column, row));
  }
  return pixels;
}

size_t PngImage::Colours(int x, int y, int w, int h) const {
  const std::vector<std::uint32_t> pixels = Region(x, y, w, h);
  return std::set<std::uint32_t>(pixels.begin(), pixels.end()).size();
}

PngImage ReadPng(const std::filesystem::path& file) {
  PngImage image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, file.c_str()) == 0) {
    image.error = png.message;
    return image;
  }
  // Set before the buffer is sized, since PNG_IMAGE_SIZE depends on the format.
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  // A failure here leaves width and height set, so only the error text tells it.
  if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) == 0) image.error = png.message;
  return image;
}

}  // namespace window_test
