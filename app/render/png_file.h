#pragma once
// Writes RGBA pixels (bottom row first, as glReadPixels gives them) as a PNG file, top row first.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/status.h"

namespace render {

engine::Status WritePng(const std::filesystem::path& file, glm::ivec2 size, const std::vector<std::uint8_t>& rgba);

}  // namespace render
