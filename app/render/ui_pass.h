#pragma once
// Draws the interface of a world over what is in the framebuffer: every widget the layout walk
// gives (engine/ui/widget_layout.h, the same walk the event system hit-tests), in its order, at
// the framebuffer's full resolution. Images are named sprites (shapes rasterised in code), cut by
// their fill amount; raw images show a named texture through their texture rectangle; texts come
// from the interface font; sprites and glyphs share one atlas texture. A control's graphics look
// pressed while the event system holds it pressed and dimmed while it is not interactable.
// Everything goes into one vertex buffer, drawn in one call per change of texture.
#include <memory>
#include <set>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/render/gl_program.h"
#include "app/render/ui_atlas.h"
#include "app/render/ui_mesh.h"
#include "app/render/ui_textures.h"
#include "engine/base/status.h"
#include "engine/core/world.h"
#include "engine/ui/selectable.h"
#include "engine/ui/widget_layout.h"

namespace render {

class UiPass {
public:
  // The interface font: DejaVu Sans Bold from Debian's fonts-dejavu-core.
  static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  // Builds the shader, buffers, glyph atlas and named textures; needs a current context.
  static engine::Result<std::unique_ptr<UiPass>> Create();
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Draws into the bound framebuffer of `drawableSize` pixels, blending over what is there.
  void Draw(engine::World& world, glm::ivec2 drawableSize);

  // The draw calls the last Draw issued (the batching's measure).
  int LastDrawCalls() const { return lastDrawCalls_; }

  // Multiplies a control's graphics while pressed and while not interactable.
  static constexpr glm::vec4 kPressedTint{0.68f, 0.68f, 0.68f, 1.0f};
  static constexpr glm::vec4 kDisabledTint{0.55f, 0.55f, 0.55f, 0.5f};

private:
  UiPass() = default;

  void Build(engine::World& world, glm::ivec2 drawableSize);
  void AddWidget(const engine::LaidOutWidget& widget, const engine::Selectable* pressed);
  // Logs a missing sprite or texture once per name.
  void Missing(const char* what, const std::string& name);

  GlProgram program_;
  int screenUniform_ = -1;
  unsigned vao_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  std::unique_ptr<UiAtlas> atlas_;
  std::unique_ptr<UiTextures> textures_;
  UiMesh mesh_;
  std::set<std::string> missing_;
  int lastDrawCalls_ = 0;
};

}  // namespace render
