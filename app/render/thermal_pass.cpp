/*
 * Draws an offscreen picture to the window, either as it is or through the thermal shader. When
 * the sizes match, a full-screen triangle goes straight to framebuffer 0; otherwise the thermal
 * view is first made in an intermediate target and then stretched by a blit. Each shader draw runs
 * Begin, then sets any further uniforms, then calls Cover, because uniforms go to the program in
 * use.
 */
#include "app/render/thermal_pass.h"

#include <epoxy/gl.h>

#include <cmath>

#include "app/render/render_target.h"

namespace render {
namespace {

// One triangle that covers the screen; its corners come from the vertex number.
constexpr const char* kVertex = R"(#version 330 core
out vec2 uv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  uv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Heat comes mostly from alpha: a black pixel with alpha 1 gives 0.12 + 0.85 = 0.97, a white one
// with alpha 0 gives 0.37. Grain shifts that by at most 0.05. Inversion comes before the scan
// lines and vignette, so these darken the picture in both modes; at a corner the vignette falls to
// 1 - 0.5 * 1.6 = 0.2.
constexpr const char* kFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D picture;
uniform float weight;
uniform float blackHot;
uniform uint seed;
out vec4 fragment;
// Grain two window pixels across, new every frame: an integer hash, cheap on any renderer.
float Grain() {
  uvec2 cell = uvec2(gl_FragCoord.xy) / 2u;
  uint h = cell.x * 1664525u + cell.y * 1013904223u + seed;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return float(h & 1023u) / 1023.0 - 0.5;
}
void main() {
  // Always pixel for pixel (below full resolution the view is made at the picture's size).
  vec4 seen = texelFetch(picture, ivec2(gl_FragCoord.xy), 0);
  float brightness = dot(seen.rgb, vec3(0.299, 0.587, 0.114));
  float heat = clamp(0.12 + seen.a * 0.85 + brightness * 0.25, 0.0, 1.0);
  heat = clamp(heat + Grain() * 0.1, 0.0, 1.0);
  if (blackHot > 0.5) heat = 1.0 - heat;
  // A scan line every three pixels of the picture.
  float line = 0.88 + 0.12 * step(1.0, mod(gl_FragCoord.y, 3.0));
  vec2 fromCentre = uv - 0.5;
  float vignette = clamp(1.0 - dot(fromCentre, fromCentre) * 1.6, 0.0, 1.0);
  vec3 thermal = vec3(heat * line * vignette);
  fragment = vec4(mix(seen.rgb, thermal, weight), 1.0);
}
)";

// Fetches by window pixel without filtering, so it suits only a source of the same size as the
// target.
constexpr const char* kCopyFragment = R"(#version 330 core
uniform sampler2D picture;
out vec4 fragment;
void main() { fragment = texelFetch(picture, ivec2(gl_FragCoord.xy), 0); }
)";

}  // namespace

// Both programs are built before the pass exists, so a failed build returns its status and no
// pass.
engine::Result<std::unique_ptr<ThermalPass>> ThermalPass::Create() {
  auto built = GlProgram::Build("thermal view", kVertex, kFragment);
  if (!built.Ok()) return {built.status, {}};
  auto copy = GlProgram::Build("picture copy", kVertex, kCopyFragment);
  if (!copy.Ok()) return {copy.status, {}};
  std::unique_ptr<ThermalPass> pass(new ThermalPass());
  pass->program = std::move(*built.value);
  pass->copy = std::move(*copy.value);
  pass->graded = std::make_unique<RenderTarget>();
  // Core profiles draw only with a vertex array bound, even one with no attributes.
  glGenVertexArrays(1, &pass->vao);
  return {{}, std::move(pass)};
}

ThermalPass::~ThermalPass() { glDeleteVertexArrays(1, &vao); }

void ThermalPass::Upscale(const RenderTarget& source, glm::ivec2 size) const {
  const glm::ivec2 from = source.Size();
  if (from == size) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Begin(copy, source, size);
    Cover();
    return;
  }
  // The blit reads and draws through separate bindings; the last line points both back at the
  // window.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source.Framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, from.x, from.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ThermalPass::Draw(const RenderTarget& source, glm::ivec2 size, float weight, bool blackHot, double time) {
  if (source.Size() == size) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Shade(source, size, weight, blackHot, time);
    return;
  }
  // The shader samples the source, so its result needs a target of its own. Bind reallocates that
  // only when the source's size changes.
  graded->Bind(source.Size());
  Shade(source, source.Size(), weight, blackHot, time);
  Upscale(*graded, size);
}

void ThermalPass::Begin(const GlProgram& used, const RenderTarget& source, glm::ivec2 size) const {
  // RenderTarget::Bind sets no viewport, so it is set here for whichever framebuffer is bound.
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  used.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source.ColourTexture());
  glUniform1i(used.Uniform("picture"), 0);
}

void ThermalPass::Cover() const {
  glBindVertexArray(vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

// The seed is the frame number at 60 a second, so times 1.000 and 1.005 both round to 60 and show
// the same grain. The unsigned product may wrap, which is harmless for a hash seed.
void ThermalPass::Shade(const RenderTarget& source, glm::ivec2 size, float weight, bool blackHot, double time) const {
  Begin(program, source, size);
  glUniform1f(program.Uniform("weight"), weight);
  glUniform1f(program.Uniform("blackHot"), blackHot ? 1.0f : 0.0f);
  // The grain moves with every frame of game time (60 a second).
  glUniform1ui(program.Uniform("seed"), static_cast<unsigned>(std::llround(time * 60.0)) * 2654435761U);
  Cover();
}

}  // namespace render
