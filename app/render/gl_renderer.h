#pragma once
// Draws one frame of the current world into the window: the world seen by its main camera (at the
// render scale into an offscreen target, then upscaled; at full resolution without the thermal
// view straight into the window), the thermal view's post-process when it is on, and the
// interface at the window's full resolution. Needs the window's OpenGL context current.
#include <memory>

#include <glm/vec2.hpp>

#include "app/render/ui_pass.h"
#include "engine/base/status.h"
#include "engine/core/world.h"

namespace render {

class RenderTarget;
class ThermalPass;
class WorldPass;
struct WorldFrame;

struct RenderOptions {
  float renderScale = 1;  // the world's internal resolution against the window's, in (0, 1]
  bool blackHot = false;  // the thermal palette: white-hot unless set
  // Waits for the GPU at the end of each pass, so PassTimes holds each pass's whole cost rather
  // than the time to issue it (benchmarks, a frame-time overlay); slows the frame a little.
  bool finishPasses = false;
};

// Milliseconds spent on each pass: issuing it, or with finishPasses, until it is done.
struct PassTimes {
  double world = 0;
  double thermal = 0;
  double interface = 0;
};

class GlRenderer {
public:
  // The shader names a material may give (engine::Shader::Find knows them from then on).
  static engine::Result<std::unique_ptr<GlRenderer>> Create(const RenderOptions& options);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void SetOptions(const RenderOptions& options) { options_ = options; }
  const RenderOptions& Options() const { return options_; }

  PassTimes Draw(engine::World& world, glm::ivec2 drawableSize);

  // The size of the world's offscreen picture for a window of `drawableSize` pixels.
  glm::ivec2 WorldSize(glm::ivec2 drawableSize) const;

private:
  explicit GlRenderer(const RenderOptions& options);

  RenderOptions options_;
  // Whether the window's framebuffer has the depth and stencil the world pass needs: then at
  // full resolution without the thermal view the world draws straight into it, sparing a pass
  // over every pixel.
  bool windowTakesWorld = false;
  std::unique_ptr<WorldFrame> frame;
  std::unique_ptr<WorldPass> worldPass;
  std::unique_ptr<ThermalPass> thermalPass;
  std::unique_ptr<RenderTarget> target;
  std::unique_ptr<UiPass> interfacePass;
};

}  // namespace render
