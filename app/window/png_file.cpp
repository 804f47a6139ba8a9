/*
 * Builds a whole PNG in memory and writes it to disk in one go. WritePng checks the buffer's size,
 * puts a filter byte before each row, deflates the result and wraps it in chunks through PutChunk,
 * which relies on PutBigEndian for the byte order PNG demands. Errors found before the file is
 * opened leave an existing file untouched.
 */
#include "app/window/png_file.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <string_view>
#include <vector>

namespace app {
namespace {

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // The highest byte goes first: 640 is 0x00000280 and comes out as 00 00 02 80.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: its length, type, data and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // An index, not a pointer, because the inserts below may move the buffer. Starting here keeps
  // the length out of the CRC.
  const size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::string WritePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgb) {
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  // The exact match keeps every row's subspan below within the buffer; a 2 x 2 image needs 6 * 2 =
  // 12 bytes.
  if (width <= 0 || height <= 0 || rgb.size() != rowBytes * static_cast<size_t>(height)) {
    return "an image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels needs " +
           std::to_string(rowBytes * static_cast<size_t>(std::max(height, 0))) + " bytes, not " +
           std::to_string(rgb.size());
  }
  // Each row starts with its filter type, 0 (none).
  std::vector<std::uint8_t> rows;
  rows.reserve((rowBytes + 1) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows.push_back(0);
    const auto row = rgb.subspan(rowBytes * static_cast<size_t>(y), rowBytes);
    rows.insert(rows.end(), row.begin(), row.end());
  }
  // The bound is zlib's worst case; compress2 then sets packedSize to the bytes it really used,
  // and the resize drops the rest.
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_SPEED) != Z_OK) {
    return "zlib could not compress the image";
  }
  packed.resize(packedSize);

  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter method, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});

  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  // A failed open, write or closing flush each leaves the stream in a failed state, so one check
  // after close covers them.
  if (!out) return "cannot write " + file.string();
  return {};
}

}  // namespace app
