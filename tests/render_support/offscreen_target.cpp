/*
 * Draws into a colour texture through a framebuffer of its own, then copies the pixels to memory
 * for checks. The order is BindAndClear, draw, Read, Pixel. There is no depth or stencil buffer,
 * and a GL context must be current from construction to destruction.
 */
#include "tests/render_support/offscreen_target.h"

#include <epoxy/gl.h>

OffscreenTarget::OffscreenTarget(glm::ivec2 s) : size(s) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
}

OffscreenTarget::~OffscreenTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

void OffscreenTarget::BindAndClear(glm::vec4 colour) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size.x, size.y);
  glClearColor(colour.x, colour.y, colour.z, colour.w);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Refills the one buffer that Pixel looks at, so an earlier result is overwritten.
const std::vector<std::uint8_t>& OffscreenTarget::Read() {
  pixels_.assign(static_cast<size_t>(size.x) * size.y * 4, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  return pixels_;
}

glm::u8vec4 OffscreenTarget::Pixel(int x, int y) const {
  // Row 0 is the bottom one. In a target 200 wide, x = 3, y = 2 starts at byte (400 + 3) * 4 =
  // 1612.
  const size_t at = (static_cast<size_t>(y) * size.x + x) * 4;
  return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}
