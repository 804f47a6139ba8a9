#include "app/render/png_file.h"

#include <png.h>

#include <cstring>
#include <string>

namespace render {

engine::Status WritePng(const std::filesystem::path& file, glm::ivec2 size, const std::vector<std::uint8_t>& rgba) {
  if (size.x <= 0 || size.y <= 0 || rgba.size() != static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4) {
    return engine::Status::Failed("PNG " + file.string() + ": " + std::to_string(rgba.size()) +
                                  " bytes do not make an RGBA picture of " + std::to_string(size.x) + " x " +
                                  std::to_string(size.y));
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size.x);
  image.height = static_cast<png_uint_32>(size.y);
  image.format = PNG_FORMAT_RGBA;
  // A negative row stride starts at the last row: the picture's top.
  const png_int_32 stride = -static_cast<png_int_32>(size.x * 4);
  if (png_image_write_to_file(&image, file.string().c_str(), 0, rgba.data(), stride, nullptr) == 0) {
    return engine::Status::Failed("PNG " + file.string() + ": " + image.message);
  }
  return {};
}

}  // namespace render
