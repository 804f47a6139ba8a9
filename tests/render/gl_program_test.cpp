/*
 * Compiles small inline shaders in a real GL context to check uniform lookup on a good program and
 * the error text when one stage is broken.
 */
#include "app/render/gl_program.h"

#include <gtest/gtest.h>

#include "tests/render/gl_test_context.h"

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); })";

// The output has to use colour: a linker may drop an unused uniform, and its lookup would then
// give -1.
constexpr const char* kFragment = R"(#version 330 core
uniform vec4 colour;
out vec4 fragment;
void main() { fragment = colour; })";

using GlProgramTest = GlTestContext;

TEST_F(GlProgramTest, BuildsAndFindsItsUniforms) {
  auto built = render::GlProgram::Build("flat", kVertex, kFragment);
  ASSERT_TRUE(built.Ok()) << built.status.detail;
  // Location 0 is valid; only -1 means not found.
  EXPECT_GE(built.value->Uniform("colour"), 0);
  EXPECT_EQ(built.value->Uniform("missing"), -1);
}

TEST_F(GlProgramTest, NamesTheStageThatFails) {
  auto vertex = render::GlProgram::Build("broken", "#version 330 core\nvoid main() { nonsense; }", kFragment);
  ASSERT_FALSE(vertex.Ok());
  EXPECT_NE(vertex.status.detail.find("shader broken: vertex stage: "), std::string::npos) << vertex.status.detail;

  // With the valid vertex source back, only the fragment stage can fail.
  auto fragment = render::GlProgram::Build("broken", kVertex, "#version 330 core\nvoid main() { nonsense; }");
  ASSERT_FALSE(fragment.Ok());
  EXPECT_NE(fragment.status.detail.find("fragment stage: "), std::string::npos) << fragment.status.detail;
}

}  // namespace
