#pragma once
// Textures made in code, named "procedural/<kind>" by materials: ground ("grass", "dirt", "sand",
// "asphalt", "concrete") tiling seamlessly, and decal marks ("scorch", "bullethole") whose alpha
// is their cover. The same name always gives the same pixels.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace render {

inline constexpr std::string_view kProceduralPrefix = "procedural/";
// Every kind there is, the grounds first: a level's first frame shows grounds before marks.
inline constexpr std::array<std::string_view, 7> kProceduralKinds = {"grass",    "dirt",   "sand",      "asphalt",
                                                                     "concrete", "scorch", "bullethole"};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the bottom, four bytes a pixel
};

// The texture of that name, or none when the name is not a procedural texture.
std::optional<Image> MakeProceduralTexture(std::string_view name);

}  // namespace render
