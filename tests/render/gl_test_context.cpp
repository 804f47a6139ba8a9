#include "tests/render/gl_test_context.h"

void GlTestContext::SetUp() {
  window = std::make_unique<testing_support::HiddenGlWindow>(size);
  if (!window->Ok()) GTEST_SKIP() << window->Error();
}

void GlTestContext::TearDown() { window.reset(); }

// Mesa's drivers keep allocations until the process ends and are unloaded before the leak check
// runs, so their frames cannot be named in a suppression: leak checking is off for this binary
// alone (address and undefined-behaviour checks stay on).
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
