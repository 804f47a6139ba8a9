#pragma once
// The sprites an image may name, each a shape the interface shader draws in code at any size
// (docs/content.md lists them). An empty name is the plain colour.
#include <optional>
#include <string_view>

#include "app/render/ui_mesh.h"

namespace render {

// The shape of the sprite called `name`, or nullopt when there is no such sprite.
std::optional<UiKind> SpriteKind(std::string_view name);

}  // namespace render
