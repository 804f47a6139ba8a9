#pragma once
// Writes an image as a PNG file: 8-bit RGB, deflated with zlib. Screenshots go through it.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace app {

// `rgb` holds `height` rows of `width` pixels of three bytes, the top row first. Empty when
// written; else what went wrong.
std::string WritePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgb);

}  // namespace app
