/*
 * Turns one frame of laid-out widgets into a CPU-side mesh, then uploads and draws it. Draw runs
 * Build, which walks the widgets and lets AddWidget append tinted quads and text to mesh_ while
 * the atlas rasterises whatever is new. GL drawing starts only once the mesh is complete, because
 * clearing a full atlas makes every uv already in the mesh stale. Create must succeed first, and
 * all of it runs on the thread that holds the GL context.
 */
#include "app/render/ui_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "app/render/ui_sprites.h"
#include "app/render/ui_text.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world_systems.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace render {
namespace {

// Pixels map straight to clip space: on a 1920 wide screen x = 960 becomes 0. Both y axes point
// up, so nothing is flipped.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform vec2 screen;
out vec2 vUv;
out vec4 vColour;
void main() {
  gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
  vUv = uv;
  vColour = colour;
})";

// Everything was drawn into the atlas beforehand: a fragment only samples (the software
// renderers run every branch of a shader on every fragment, so the shapes are not drawn here).
// A fragment of alpha 0 would leave the framebuffer as it is; dropping it spares the software
// renderer the blend where a whole block of pixels is clear (the empty parts of icons and line art).
constexpr const char* kFragment = R"(#version 330 core
uniform sampler2D image;
in vec2 vUv;
in vec4 vColour;
out vec4 fragment;
void main() {
  fragment = vColour * texture(image, vUv);
  if (fragment.a == 0.0) discard;
})";

// Adding 0.5 makes the truncating conversion round to nearest: 0.68 gives 173.9, stored as 173.
// The clamp must come first, as a float outside the byte's range has no defined conversion.
glm::u8vec4 Bytes(glm::vec4 colour) {
  const glm::vec4 c = glm::clamp(colour, 0.0f, 1.0f) * 255.0f + 0.5f;
  return glm::u8vec4(c);
}

}  // namespace

// The steps that can fail come before the pass is constructed, so an error returns its status with
// no buffers to release.
engine::Result<std::unique_ptr<UiPass>> UiPass::Create() {
  auto program = GlProgram::Build("interface", kVertex, kFragment);
  if (!program.Ok()) return {program.status, {}};
  auto atlas = UiAtlas::Create(kFontPath);
  if (!atlas.Ok()) return {atlas.status, {}};
  std::unique_ptr<UiPass> pass(new UiPass());
  pass->program_ = std::move(*program.value);
  pass->atlas_ = std::move(*atlas.value);
  // Built from the atlas the pass owns; atlas_ is declared before textures_, so it is destroyed
  // after it.
  pass->textures_ = std::make_unique<UiTextures>(*pass->atlas_);
  // glUniform1i acts on the program in use, so Use() has to precede it. Unit 0 matches the
  // GL_TEXTURE0 that Draw activates.
  pass->program_.Use();
  pass->screenUniform_ = pass->program_.Uniform("screen");
  glUniform1i(pass->program_.Uniform("image"), 0);

  glGenVertexArrays(1, &pass->vao_);
  glGenBuffers(1, &pass->vertexBuffer_);
  glGenBuffers(1, &pass->indexBuffer_);
  // The vertex array records the index buffer binding and the attribute pointers, so it is bound
  // before they are set and Draw only has to bind it again.
  glBindVertexArray(pass->vao_);
  glBindBuffer(GL_ARRAY_BUFFER, pass->vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass->indexBuffer_);
  constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };  // NOLINT(performance-no-int-to-ptr)
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE scales the bytes 0..255 to 0..1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, colour)));
  glBindVertexArray(0);
  return {{}, std::move(pass)};
}

UiPass::~UiPass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

void UiPass::Draw(engine::World& world, glm::ivec2 drawableSize) {
  // Reset before the early returns, so a frame that draws nothing reports 0 calls.
  lastDrawCalls_ = 0;
  if (drawableSize.x <= 0 || drawableSize.y <= 0) return;
  Build(world, drawableSize);
  if (atlas_->Full()) {  // some glyph found no room: pack only this frame's glyphs
    // The mesh is rebuilt whole, since its uvs point at the old packing. If the second build
    // overflows too, Full() stays set and the next Draw clears again.
    atlas_->Clear();
    Build(world, drawableSize);
  }
  if (mesh_.Indices().empty()) return;

  glViewport(0, 0, drawableSize.x, drawableSize.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE for the source so that an opaque framebuffer stays opaque: alpha 0.5 over 1
  // gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(screenUniform_, static_cast<float>(drawableSize.x), static_cast<float>(drawableSize.y));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh_.Vertices().size_bytes()), mesh_.Vertices().data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh_.Indices().size_bytes()), mesh_.Indices().data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const UiBatch& batch : mesh_.Batches()) {
    // UseTexture opens a batch before anything is added, and an image of no size or no fill adds
    // nothing.
    if (batch.indexCount == 0) continue;
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    // The offset is in bytes: firstIndex 6 starts at byte 24.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));  // NOLINT(performance-no-int-to-ptr)
    ++lastDrawCalls_;
  }
  glBindVertexArray(0);
  // Depth testing and culling stay off; a later pass that needs them must enable them itself.
  glDisable(GL_BLEND);
}

// Clears the mesh first, so it can run twice in a frame. The order of the walk is the paint order,
// as there is no depth test.
void UiPass::Build(engine::World& world, glm::ivec2 drawableSize) {
  mesh_.Clear();
  const engine::EventSystem* events = engine::WorldSystems<engine::EventSystem>::Of(world);
  const engine::Selectable* pressed = events != nullptr ? events->pressed() : nullptr;
  engine::LayOutWidgets(world, glm::vec2(drawableSize),
                        [&](const engine::LaidOutWidget& widget) { AddWidget(widget, pressed); });
}

void UiPass::AddWidget(const engine::LaidOutWidget& widget, const engine::Selectable* pressed) {
  const auto& components = widget.object.Components();
  glm::vec4 tint{1.0f, 1.0f, 1.0f, widget.alpha};
  for (const auto& component : components) {
    const auto* control = dynamic_cast<const engine::Selectable*>(component.get());
    if (control == nullptr || !control->enabled() || control->IsDestroying()) continue;
    if (!control->IsInteractable()) {
      tint *= kDisabledTint;
    } else if (control == pressed) {
      tint *= kPressedTint;
    }
    break;
  }
  const engine::Rect& rect = widget.screenRect;
  for (const auto& component : components) {
    const auto* graphic = dynamic_cast<const engine::Graphic*>(component.get());
    if (graphic == nullptr || !graphic->enabled() || graphic->IsDestroying()) continue;
    const glm::u8vec4 colour = Bytes(graphic->color * tint);
    // Skipped before the lookup, so an invisible graphic takes no atlas room and logs no missing
    // name.
    if (colour.w == 0) continue;
    if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) {
      std::optional<SpriteShape> shape = SpriteNamed(image->sprite);
      if (!shape) Missing("sprite", image->sprite);
      const SpriteTile tile = atlas_->Sprite(shape.value_or(SpriteShape::Solid), rect.Size());
      mesh_.UseTexture(atlas_->Texture());
      mesh_.AddImage(rect, {tile.uv, tile.raster.border, tile.raster.hollow}, colour,
                     {image->fillMethod, image->fillAmount, image->fillOrigin, image->fillClockwise});
    } else if (const auto* raw = dynamic_cast<const engine::RawImage*>(graphic)) {
      const unsigned texture = raw->texture.empty() ? 0 : textures_->Find(raw->texture);
      if (texture == 0 && !raw->texture.empty()) Missing("texture", raw->texture);
      if (texture == 0) {  // the plain colour
        mesh_.UseTexture(atlas_->Texture());
        mesh_.AddImage(rect, {atlas_->Sprite(SpriteShape::Solid, rect.Size()).uv}, colour);
        continue;
      }
      mesh_.UseTexture(texture);
      // uvRect holds a corner and a size, while the mesh wants two corners: (0.25, 0, 0.5, 1)
      // becomes (0.25, 0, 0.75, 1).
      const glm::vec4 uv{raw->uvRect.x, raw->uvRect.y, raw->uvRect.x + raw->uvRect.z, raw->uvRect.y + raw->uvRect.w};
      mesh_.AddImage(rect, {uv}, colour);
    } else if (const auto* text = dynamic_cast<const engine::Text*>(graphic)) {
      mesh_.UseTexture(atlas_->Texture());
      AddText(mesh_, *atlas_, *text, rect, widget.scale, colour);
    }
  }
}

void UiPass::Missing(const char* what, const std::string& name) {
  // insert reports false for a key already held, which keeps a name looked up every frame from
  // flooding the log. The kind is part of the key, so a sprite and a texture of one name are each
  // reported.
  if (!missing_.insert(std::string(what) + " " + name).second) return;
  engine::Log::Warning(std::string("interface: no ") + what + " called '" + name + "'; drawn in its plain colour");
}

}  // namespace render
