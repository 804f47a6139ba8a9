#pragma once
// Lays a text widget out in its rectangle: lines at '\n', wrapped at spaces to the rectangle's
// width, the block placed by the alignment; glyphs on whole pixels, each over a soft shadow that
// keeps the text legible on any ground.
#include <glm/gtc/type_precision.hpp>

#include "app/render/ui_atlas.h"
#include "app/render/ui_mesh.h"
#include "engine/ui/text.h"

namespace render {

// `scale`: screen pixels per canvas unit along x and y; the height sizes the font, the width
// stretches it across.
void AddText(UiMesh& mesh, UiAtlas& atlas, const engine::Text& text, const engine::Rect& rect, glm::vec2 scale,
             glm::u8vec4 colour);

}  // namespace render
