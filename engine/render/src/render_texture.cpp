/*
 * Hands the texture's size and depth bits to a visitor as named fields.
 */
#include "engine/render/render_texture.h"

#include "engine/core/field_visitor.h"

namespace engine {

void RenderTexture::VisitFields(FieldVisitor& v) {
  Visit(v, "width", width);
  Visit(v, "height", height);
  Visit(v, "depth", depth);
}

}  // namespace engine
