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

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec2 size;
layout(location = 3) in vec4 colour;
layout(location = 4) in float kind;
uniform vec2 screen;
out vec2 vUv;
out vec2 vSize;
out vec4 vColour;
flat out int vKind;
void main() {
  gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
  vUv = uv;
  vSize = size;
  vColour = colour;
  vKind = int(kind + 0.5);
})";

// The kinds are UiKind's values. Shapes are signed distances in pixels from the rectangle's
// centre (negative inside), so their edges stay one smooth pixel wide at any size; the line art
// (crosshair, brackets, arrows) gets a dark rim that keeps it visible on bright ground.
constexpr const char* kFragment = R"(#version 330 core
uniform sampler2D image;
uniform sampler2D glyphs;
in vec2 vUv;
in vec2 vSize;
in vec4 vColour;
flat in int vKind;
out vec4 fragment;

float Box(vec2 p, vec2 extent, float radius) {
  vec2 q = abs(p) - extent + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

// Pointing up, filling a box of `size`.
float Triangle(vec2 p, vec2 size) {
  vec2 h = size * 0.5;
  vec2 n = normalize(vec2(size.y, h.x));
  return max(dot(vec2(abs(p.x), p.y - h.y), n), -h.y - p.y);
}

float Distance(int kind, vec2 p, vec2 size) {
  vec2 h = max(size * 0.5 - 1.0, vec2(0.5));  // a pixel's room for the soft edge
  float s = min(h.x, h.y);
  float line = max(2.0, s * 0.08);
  float corner = min(s * 0.6, 16.0);
  if (kind == 3) return Box(p, h, corner);
  if (kind == 4) return abs(Box(p, h - line * 0.5, max(corner - line * 0.5, 0.0))) - line * 0.5;
  if (kind == 5) return length(p) - s;
  if (kind == 6) {
    float ring = max(2.0, s * 0.16);
    return abs(length(p) - (s - ring * 0.5)) - ring * 0.5;
  }
  if (kind == 7) {
    vec2 q = abs(p);
    if (q.y > q.x) q = q.yx;  // every arm as the one along +x
    float gap = s * 0.32;
    float arm = Box(q - vec2((gap + s) * 0.5, 0.0), vec2((s - gap) * 0.5, line * 0.5), 0.0);
    return min(arm, length(p) - line * 0.75);
  }
  if (kind == 8) {
    vec2 q = abs(p);
    float arm = s * 0.45;
    float across = Box(q - vec2(h.x - arm * 0.5, h.y - line * 0.5), vec2(arm * 0.5, line * 0.5), 0.0);
    float down = Box(q - vec2(h.x - line * 0.5, h.y - arm * 0.5), vec2(line * 0.5, arm * 0.5), 0.0);
    return min(across, down);
  }
  if (kind == 9) return Triangle(p, 2.0 * h);
  if (kind == 10) return Triangle(vec2(p.x, -p.y), 2.0 * h);
  if (kind == 11) return Triangle(vec2(p.y, -p.x), 2.0 * h.yx);
  if (kind == 12) return Triangle(vec2(-p.y, p.x), 2.0 * h.yx);
  if (kind == 13) {
    vec2 q = abs(p);
    return (q.x * h.y + q.y * h.x - h.x * h.y) / length(h);
  }
  return -1.0;
}

void main() {
  if (vKind == 0) {
    fragment = vColour * texture(image, vUv);
  } else if (vKind == 1) {
    fragment = vec4(vColour.rgb, vColour.a * texture(glyphs, vUv).r);
  } else if (vKind == 2) {
    fragment = vColour;
  } else {
    float d = Distance(vKind, (vUv - 0.5) * vSize, vSize);
    float inside = clamp(0.5 - d, 0.0, 1.0);
    if (vKind >= 7 && vKind <= 12) {
      float rim = clamp(2.0 - d, 0.0, 1.0) * 0.6;
      float a = inside + rim * (1.0 - inside);
      fragment = vec4(vColour.rgb * inside / max(a, 1e-4), vColour.a * a);
    } else {
      fragment = vec4(vColour.rgb, vColour.a * inside);
    }
  }
})";

glm::u8vec4 Bytes(glm::vec4 colour) {
  const glm::vec4 c = glm::clamp(colour, 0.0f, 1.0f) * 255.0f + 0.5f;
  return glm::u8vec4(c);
}

}  // namespace

engine::Result<std::unique_ptr<UiPass>> UiPass::Create() {
  auto program = GlProgram::Build("interface", kVertex, kFragment);
  if (!program.Ok()) return {program.status, {}};
  auto atlas = GlyphAtlas::Create(kFontPath);
  if (!atlas.Ok()) return {atlas.status, {}};
  std::unique_ptr<UiPass> pass(new UiPass());
  pass->program_ = std::move(*program.value);
  pass->atlas_ = std::move(*atlas.value);
  pass->textures_ = std::make_unique<UiTextures>(*pass->atlas_);
  pass->program_.Use();
  pass->screenUniform_ = pass->program_.Uniform("screen");
  glUniform1i(pass->program_.Uniform("image"), 0);
  glUniform1i(pass->program_.Uniform("glyphs"), 1);

  glGenVertexArrays(1, &pass->vao_);
  glGenBuffers(1, &pass->vertexBuffer_);
  glGenBuffers(1, &pass->indexBuffer_);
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
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, size)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, colour)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, kind)));
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &pass->white_);
  glBindTexture(GL_TEXTURE_2D, pass->white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return {{}, std::move(pass)};
}

UiPass::~UiPass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteTextures(1, &white_);
}

void UiPass::Draw(engine::World& world, glm::ivec2 drawableSize) {
  lastDrawCalls_ = 0;
  if (drawableSize.x <= 0 || drawableSize.y <= 0) return;
  Build(world, drawableSize);
  if (atlas_->Full()) {  // some glyph found no room: pack only this frame's glyphs
    atlas_->Clear();
    Build(world, drawableSize);
  }
  if (mesh_.Indices().empty()) return;

  glViewport(0, 0, drawableSize.x, drawableSize.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(screenUniform_, static_cast<float>(drawableSize.x), static_cast<float>(drawableSize.y));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh_.Vertices().size_bytes()), mesh_.Vertices().data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh_.Indices().size_bytes()), mesh_.Indices().data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, atlas_->Texture());
  glActiveTexture(GL_TEXTURE0);
  for (const UiBatch& batch : mesh_.Batches()) {
    if (batch.indexCount == 0) continue;
    glBindTexture(GL_TEXTURE_2D, batch.texture != 0 ? batch.texture : white_);
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));  // NOLINT(performance-no-int-to-ptr)
    ++lastDrawCalls_;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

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
    if (colour.w == 0) continue;
    if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) {
      std::optional<UiKind> kind = SpriteKind(image->sprite);
      if (!kind) Missing("sprite", image->sprite);
      mesh_.AddImage(rect, {0.0f, 0.0f, 1.0f, 1.0f}, colour, kind.value_or(UiKind::Solid),
                     {image->fillMethod, image->fillAmount, image->fillOrigin, image->fillClockwise});
    } else if (const auto* raw = dynamic_cast<const engine::RawImage*>(graphic)) {
      const unsigned texture = raw->texture.empty() ? 0 : textures_->Find(raw->texture);
      if (texture == 0 && !raw->texture.empty()) Missing("texture", raw->texture);
      if (texture != 0) mesh_.UseTexture(texture);
      const glm::vec4 uv{raw->uvRect.x, raw->uvRect.y, raw->uvRect.x + raw->uvRect.z, raw->uvRect.y + raw->uvRect.w};
      mesh_.AddImage(rect, uv, colour, texture != 0 ? UiKind::Texture : UiKind::Solid);
    } else if (const auto* text = dynamic_cast<const engine::Text*>(graphic)) {
      AddText(mesh_, *atlas_, *text, rect, widget.scale, colour);
    }
  }
}

void UiPass::Missing(const char* what, const std::string& name) {
  if (!missing_.insert(std::string(what) + " " + name).second) return;
  engine::Log::Warning(std::string("interface: no ") + what + " called '" + name + "'; drawn in its plain colour");
}

}  // namespace render
