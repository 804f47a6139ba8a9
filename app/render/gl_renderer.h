#pragma once
// Draws one frame of the current world into the window: the world seen by its main camera (at the
// render scale, then upscaled), the thermal view's post-process when it is on, and the interface
// at the window's full resolution. Needs the window's OpenGL context current.
#include <memory>

#include <glm/vec2.hpp>

#include "app/render/ui_pass.h"
#include "engine/base/status.h"
#include "engine/core/world.h"

namespace render {

struct RenderOptions {
  float renderScale = 1;  // the world's internal resolution against the window's, in (0, 1]
  bool blackHot = false;  // the thermal palette: white-hot unless set
};

// Milliseconds of CPU time spent issuing each pass (the GPU's share shows in the swap).
struct PassTimes {
  double world = 0;
  double thermal = 0;
  double interface = 0;
};

class GlRenderer {
public:
  static engine::Result<std::unique_ptr<GlRenderer>> Create(const RenderOptions& options);

  void SetOptions(const RenderOptions& options) { options_ = options; }
  const RenderOptions& Options() const { return options_; }

  PassTimes Draw(engine::World& world, glm::ivec2 drawableSize);

private:
  explicit GlRenderer(const RenderOptions& options) : options_(options) {}

  RenderOptions options_;
  std::unique_ptr<UiPass> ui_;
};

}  // namespace render
