#pragma once
// A hidden window with an OpenGL 3.3 core context for renderer tests. Without a display (or
// without OpenGL 3.3) the test is skipped with the reason. The CTest runs go through
// scripts/with-display, which gives them a private Xvfb.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "tests/render/support/hidden_gl_window.h"

class GlTestContext : public ::testing::Test {
protected:
  static constexpr glm::ivec2 size{256, 256};

  void SetUp() override;
  void TearDown() override;

  // The default framebuffer's pixels as RGBA, bottom row first (the GL order).
  std::vector<std::uint8_t> ReadPixels() const;

  std::unique_ptr<HiddenGlWindow> gl;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};
