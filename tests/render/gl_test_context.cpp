#include "tests/render/gl_test_context.h"

#include <epoxy/gl.h>

#include <string>

void GlTestContext::SetUp() {
  gl = std::make_unique<HiddenGlWindow>();
  if (const std::string missing = gl->Open(size); !missing.empty()) GTEST_SKIP() << missing;
  window = gl->window;
  context = gl->context;
}

void GlTestContext::TearDown() { gl.reset(); }

std::vector<std::uint8_t> GlTestContext::ReadPixels() const {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(size.x * size.y * 4));
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// Mesa's drivers keep allocations until the process ends and are unloaded before the leak check
// runs, so their frames cannot be named in a suppression: leak checking is off for this binary
// alone (address and undefined-behaviour checks stay on).
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
