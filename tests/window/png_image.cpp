#include "tests/window/png_image.h"

#include <zlib.h>

#include <cstring>
#include <set>

#include "tests/support/files.h"

namespace window_test {
namespace {

std::uint32_t BigEndian(const std::string& bytes, size_t at) {
  std::uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

std::uint32_t PngImage::At(int x, int y) const {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  return static_cast<std::uint32_t>(rgb[i]) << 16 | static_cast<std::uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2];
}

size_t PngImage::Colours(int x, int y, int w, int h) const {
  std::set<std::uint32_t> seen;
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) seen.insert(At(column, row));
  }
  return seen.size();
}

PngImage ReadPng(const std::filesystem::path& file) {
  PngImage image;
  const std::string bytes = testing_support::ReadText(file);
  if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    image.error = "no PNG signature";
    return image;
  }
  std::string packed;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = BigEndian(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    if (at + 12 + length > bytes.size()) break;
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), length + 4);
    if (crc != BigEndian(bytes, at + 8 + length)) {
      image.error = "bad CRC in chunk " + type;
      return image;
    }
    if (type == "IHDR") {
      image.width = static_cast<int>(BigEndian(bytes, at + 8));
      image.height = static_cast<int>(BigEndian(bytes, at + 12));
      if (bytes.compare(at + 16, 2, "\x08\x02", 2) != 0) {
        image.error = "not 8-bit RGB";
        return image;
      }
    } else if (type == "IDAT") {
      packed += bytes.substr(at + 8, length);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  const size_t row = static_cast<size_t>(image.width) * 3;
  std::vector<std::uint8_t> rows((row + 1) * static_cast<size_t>(image.height));
  uLongf size = static_cast<uLongf>(rows.size());
  if (uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK ||
      size != rows.size()) {
    image.error = "the image data does not inflate to " + std::to_string(rows.size()) + " bytes";
    return image;
  }
  image.rgb.resize(row * static_cast<size_t>(image.height));
  for (size_t y = 0; y < static_cast<size_t>(image.height); ++y) {
    if (rows[y * (row + 1)] != 0) {
      image.error = "row " + std::to_string(y) + " is filtered";
      return image;
    }
    std::memcpy(image.rgb.data() + y * row, rows.data() + y * (row + 1) + 1, row);
  }
  return image;
}

}  // namespace window_test
