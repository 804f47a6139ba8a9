/*
 * Turns a block of RGBA bytes into an 8-bit PNG through libpng. The arguments are checked before
 * the file is opened, so a wrong size leaves an existing file untouched. Once created, the libpng
 * structures are destroyed by hand on each way out, while the file handle closes itself on return.
 */
#include "app/render/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace render {

engine::Status SavePng(const std::string& path, std::span<const std::uint8_t> rgba, glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0 || rgba.size() != static_cast<size_t>(size.x) * size.y * 4) {
    return engine::Status::Failed(path + ": the pixels do not fill the image's size");
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return engine::Status::Failed("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    // This accepts a null png, so one branch covers either creation failing.
    png_destroy_write_struct(&png, nullptr);
    return engine::Status::Failed(path + ": out of memory for the PNG writer");
  }
  std::vector<png_const_bytep> rows(static_cast<size_t>(size.y));
  for (int y = 0; y < size.y; ++y) {
    // Only pointers are stored, so flipping copies no pixels: in a 2 x 3 image, row 0 starts at
    // byte 2 * 2 * 4 = 16, the last source row.
    rows[static_cast<size_t>(y)] = rgba.data() + static_cast<size_t>(size.y - 1 - y) * size.x * 4;
  }
  // libpng reports a failure by jumping back here; nothing below owns anything that needs unwinding.
  if (setjmp(png_jmpbuf(png)) != 0) {  // NOLINT(cert-err52-cpp)
    png_destroy_write_struct(&png, &info);
    return engine::Status::Failed("cannot write " + path + ": the PNG writer failed");
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(size.x), static_cast<png_uint_32>(size.y), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // stdio may still be holding the last bytes, so a write error can first show here.
  if (std::fflush(file.get()) != 0) return engine::Status::Failed("cannot write " + path);
  return {};
}

}  // namespace render
