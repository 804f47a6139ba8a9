#include "app/render/ui_sprites.h"

#include <array>
#include <utility>

namespace render {

std::optional<UiKind> SpriteKind(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, UiKind>, 12> kSprites{{
      {"", UiKind::Solid},
      {"RoundedRect", UiKind::RoundedRect},
      {"RoundedFrame", UiKind::RoundedFrame},
      {"Circle", UiKind::Circle},
      {"Ring", UiKind::Ring},
      {"Crosshair", UiKind::Crosshair},
      {"Brackets", UiKind::Brackets},
      {"ArrowUp", UiKind::ArrowUp},
      {"ArrowDown", UiKind::ArrowDown},
      {"ArrowLeft", UiKind::ArrowLeft},
      {"ArrowRight", UiKind::ArrowRight},
      {"Diamond", UiKind::Diamond},
  }};
  for (const auto& [spriteName, kind] : kSprites) {
    if (spriteName == name) return kind;
  }
  return std::nullopt;
}

}  // namespace render
