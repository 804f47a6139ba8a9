#pragma once
// Writes RGBA pixels as a PNG file (screenshots, the interface previews).
#include <cstdint>
#include <span>
#include <string>

#include <glm/vec2.hpp>

#include "engine/base/status.h"

namespace render {

// `rgba` holds size.x * size.y pixels, bottom row first (as glReadPixels gives them); the file
// has the top row first, as images are viewed. The status names the file when it fails.
engine::Status SavePng(const std::string& path, std::span<const std::uint8_t> rgba, glm::ivec2 size);

}  // namespace render
