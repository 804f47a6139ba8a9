/*
 * Draws one gathered frame of the world with OpenGL into the framebuffer that is bound. Create
 * builds the programs, meshes and buffers once, on a current context; Draw then clears, uploads
 * the instances and runs the passes in a fixed order: opaque batches, shadows, decals, strips,
 * particles. All batches share one instance buffer, and the batch and shadow passes find a batch's
 * part of it by counting instances in list order. The target's alpha holds heat rather than
 * coverage, which decides the blend functions below. Draw sets the depth, stencil and blend state
 * that most passes rely on, so they cannot be reordered freely.
 */
#include "app/render/world_pass.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <string>
#include <utility>

#include <glm/gtc/type_ptr.hpp>

#include "app/render/mipmaps.h"
#include "app/render/primitive_mesh.h"
#include "app/render/texture_prefetch.h"
#include "engine/base/log.h"

namespace render {
namespace {

// The batches' vertex stage: lit per vertex by the sun and the three ambient colours, darkened
// near the ground on walls (a cheap contact shade where they meet it).
constexpr const char* kBatchVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 model0;
layout(location = 4) in vec4 model1;
layout(location = 5) in vec4 model2;
layout(location = 6) in vec4 model3;
layout(location = 7) in vec4 colour;
layout(location = 8) in vec4 params;
uniform mat4 viewProjection;
uniform vec3 towardsLight;
uniform vec3 lightColour;
uniform vec3 ambientSky;
uniform vec3 ambientEquator;
uniform vec3 ambientGround;
out vec4 vColour;
out vec2 vUv;
flat out float vHeat;  // the instance's: nothing to interpolate
void main() {
  mat4 model = mat4(model0, model1, model2, model3);
  vec4 world = model * vec4(position, 1.0);
  gl_Position = viewProjection * world;
  vUv = uv * params.y;
  vHeat = params.x;
#ifdef LIT
  // Normals go through the inverse transpose; for rotation times scale that is the model's
  // rotation with the scale divided out twice.
  vec3 scale2 = vec3(dot(model0.xyz, model0.xyz), dot(model1.xyz, model1.xyz), dot(model2.xyz, model2.xyz));
  vec3 n = normalize(mat3(model) * (normal / scale2));
  float sun = max(dot(n, towardsLight), 0.0);
  vec3 ambient = n.y >= 0.0 ? mix(ambientEquator, ambientSky, n.y) : mix(ambientEquator, ambientGround, -n.y);
  float contact = n.y > 0.7 ? 1.0 : mix(0.55, 1.0, clamp(world.y / 1.5, 0.0, 1.0));
  vColour = vec4(colour.rgb * (ambient * contact + lightColour * sun), colour.a);
#else
  vColour = colour;
#endif
}
)";

// Without DECAL the alpha written is the instance's heat, which is why those batches draw with
// blending off. With DECAL it is coverage for the blend, and the target keeps the heat it had.
constexpr const char* kBatchFragment = R"(
in vec4 vColour;
in vec2 vUv;
flat in float vHeat;
uniform sampler2D albedo;
out vec4 fragment;
void main() {
#ifdef TEXTURED
  vec4 texel = texture(albedo, vUv);
#else
  vec4 texel = vec4(1.0);
#endif
#ifdef DECAL
  fragment = vec4(vColour.rgb * texel.rgb, vColour.a * texel.a);
#else
  fragment = vec4(vColour.rgb * texel.rgb, vHeat);
#endif
}
)";

// Shadows: each vertex slid along the light onto the ground plane (height 0).
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 3) in vec4 model0;
layout(location = 4) in vec4 model1;
layout(location = 5) in vec4 model2;
layout(location = 6) in vec4 model3;
uniform mat4 viewProjection;
uniform vec3 lightTravel;
void main() {
  vec4 world = mat4(model0, model1, model2, model3) * vec4(position, 1.0);
  vec3 onGround = world.xyz - lightTravel * (max(world.y, 0.0) / lightTravel.y);
  gl_Position = viewProjection * vec4(onGround.x, 0.02, onGround.z, 1.0);
}
)";

// Black blended at this alpha scales the ground's colour: a darkness of 0.45 leaves 55 percent of
// it.
constexpr const char* kShadowFragment = R"(
uniform float darkness;
out vec4 fragment;
void main() { fragment = vec4(0.0, 0.0, 0.0, darkness); }
)";

// Strip vertices are already in world space, so there is no model matrix.
constexpr const char* kStripVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
uniform mat4 viewProjection;
out vec4 vColour;
void main() {
  gl_Position = viewProjection * vec4(position, 1.0);
  vColour = colour;
}
)";

// Alpha is coverage here; the blend function in force keeps it out of the target's heat.
constexpr const char* kStripFragment = R"(
in vec4 vColour;
out vec4 fragment;
void main() { fragment = vColour; }
)";

// A particle: a square facing the camera, turned by its seed, drawn as a soft puff.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 corner;
layout(location = 1) in vec4 centreAndSize;
layout(location = 2) in vec4 colour;
layout(location = 3) in vec4 params;
uniform mat4 viewProjection;
uniform vec3 cameraRight;
uniform vec3 cameraUp;
flat out vec4 vColour;  // the particle's own: nothing to interpolate
out vec2 vCorner;
flat out float vHeat;
void main() {
  float angle = params.y * 6.2831853;
  vec2 c = mat2(cos(angle), sin(angle), -sin(angle), cos(angle)) * corner;
  vec3 world = centreAndSize.xyz + (cameraRight * c.x + cameraUp * c.y) * (0.5 * centreAndSize.w);
  gl_Position = viewProjection * vec4(world, 1.0);
  vColour = colour;
  vCorner = corner;
  vHeat = params.x;
}
)";

// The square's corner coordinates are passed on unturned, so the distance r is 0 in the middle and
// 1 at the middle of an edge. Cover is full up to 0.3 and fades to nothing at 1: with alpha 1, r =
// 0.65 gives 0.5. The additive blend takes its source at full weight, so colour is multiplied by
// cover here; the other blend does that multiplication itself.
constexpr const char* kParticleFragment = R"(
flat in vec4 vColour;
in vec2 vCorner;
flat in float vHeat;
uniform float additive;
out vec4 fragment;
void main() {
  float r = length(vCorner);
  float cover = vColour.a * (1.0 - smoothstep(0.3, 1.0, r));
  if (cover <= 0.004) discard;
  // Additive puffs add their heat to the target's alpha; others leave it (see the blending).
  fragment = additive > 0.5 ? vec4(vColour.rgb * cover, vHeat * cover) : vec4(vColour.rgb, cover);
}
)";

// GL takes an offset into the bound buffer where its signature says pointer.
const void* BufferOffset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

// GLSL wants the version line before anything else, so the defines go between it and the body.
// Each define must end with its own newline.
std::string Source(const char* defines, const char* body) {
  return std::string("#version 330 core\n") + defines + body;
}

// Both stages get the same defines, so their conditional parts agree.
engine::Result<GlProgram> Build(const char* name, const char* defines, const char* vertex, const char* fragment) {
  return GlProgram::Build(name, Source(defines, vertex), Source(defines, fragment));
}

// Fills a vertex array with one mesh and leaves it bound. Only locations 0 to 2 get their pointers
// here; 3 to 8 are merely enabled, so PointInstances must run before the mesh is drawn with its
// instances.
void Upload(const MeshData& data, unsigned& vao, unsigned& vertices, unsigned& indices) {
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vertices);
  glBindBuffer(GL_ARRAY_BUFFER, vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &indices);
  // The element buffer binding is stored in the vertex array, so it has to happen while that is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(MeshVertex, uv)));
  // A divisor of 1 advances these once per instance instead of once per vertex: four matrix
  // columns, the colour and the params.
  for (GLuint location = 3; location <= 8; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
}

// Instanced attributes from an interleaved buffer of `floats` floats per instance, each
// attribute a vec4, the first at `location`.
void PointVec4s(GLuint firstLocation, int count, size_t stride, size_t offset) {
  // Stride and offset are in bytes. Each pointer records the buffer bound to GL_ARRAY_BUFFER at
  // this moment, so the caller binds the vertex array and the buffer first.
  for (int k = 0; k < count; ++k) {
    glVertexAttribPointer(firstLocation + static_cast<GLuint>(k), 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          BufferOffset(offset + static_cast<size_t>(k) * sizeof(engine::Vec4)));
  }
}

// Replaces the whole content of the buffer and leaves it bound to the target. The buffer keeps its
// name, so attribute pointers recorded earlier stay valid.
template <class T>
void Stream(GLenum target, unsigned buffer, const std::vector<T>& data) {
  glBindBuffer(target, buffer);
  const auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(T));
  // A fresh store each frame, so the driver never waits for the last frame's draws.
  glBufferData(target, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(target, 0, bytes, data.data());
}

}  // namespace

// Needs a current GL context. If a program fails to build, its status is returned without a pass,
// and the destructor runs on the half-built one.
engine::Result<std::unique_ptr<WorldPass>> WorldPass::Create() {
  std::unique_ptr<WorldPass> pass(new WorldPass());
  // First, so the textures are made while the programs compile and the window starts.
  pass->prefetch = std::make_unique<TexturePrefetch>();
  // The order must match the Variant values, since DrawBatches picks a program by using the
  // variant as the index.
  const char* defines[kVariantCount] = {"#define LIT\n", "#define LIT\n#define TEXTURED\n", "", "#define TEXTURED\n",
                                        "#define TEXTURED\n#define DECAL\n"};
  for (int v = 0; v < kVariantCount; ++v) {
    auto built = Build("world batch", defines[v], kBatchVertex, kBatchFragment);
    if (!built.Ok()) return {built.status, {}};
    pass->programs[static_cast<size_t>(v)] = std::move(*built.value);
  }
  struct Named {
    GlProgram* program;
    const char* name;
    const char* vertex;
    const char* fragment;
  };
  // Each entry points at a member of the pass, so the finished program is moved straight into its
  // place.
  for (const Named& n : {Named{&pass->shadow, "shadow", kShadowVertex, kShadowFragment},
                         Named{&pass->strip, "ribbon", kStripVertex, kStripFragment},
                         Named{&pass->particle, "particle", kParticleVertex, kParticleFragment}}) {
    auto built = Build(n.name, "", n.vertex, n.fragment);
    if (!built.Ok()) return {built.status, {}};
    *n.program = std::move(*built.value);
  }

  glGenBuffers(1, &pass->instanceBuffer);
  // Each shape is made twice, at the default detail for the batches and at kShadowDetail for the
  // shadows. Both are stored under the shape's enum value, which a batch's mesh later uses as
  // index; a new shape needs this bound and the arrays to grow with it.
  for (int shape = 0; shape < 6; ++shape) {
    const auto primitive = static_cast<engine::PrimitiveMesh>(shape);
    for (auto [mesh, detail] : {std::pair{&pass->meshes[static_cast<size_t>(shape)], Detail{}},
                                std::pair{&pass->shadowMeshes[static_cast<size_t>(shape)], kShadowDetail}}) {
      const MeshData data = MakePrimitive(primitive, detail);
      Upload(data, mesh->vao, mesh->vertices, mesh->indices);
      // The mesh data is dropped after the upload, so the count the draw calls need is kept.
      mesh->indexCount = static_cast<int>(data.indices.size());
    }
  }

  // The strip layout is recorded once; DrawStrips only streams new contents into the same buffer.
  glGenVertexArrays(1, &pass->stripVao);
  glBindVertexArray(pass->stripVao);
  glGenBuffers(1, &pass->stripBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, pass->stripBuffer);
  const auto stripStride = static_cast<GLsizei>(sizeof(StripVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stripStride, BufferOffset(offsetof(StripVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stripStride, BufferOffset(offsetof(StripVertex, color)));

  // Two buffers feed this vertex array: the four corners, shared by every particle, and one record
  // per particle.
  glGenVertexArrays(1, &pass->particleVao);
  glBindVertexArray(pass->particleVao);
  glGenBuffers(1, &pass->particleCorners);
  glBindBuffer(GL_ARRAY_BUFFER, pass->particleCorners);
  // In this order the corners form two triangles as a strip. They span -1 to 1, so the vertex
  // stage scales them by half the particle's size.
  const float square[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glBufferData(GL_ARRAY_BUFFER, sizeof square, square, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &pass->particleBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, pass->particleBuffer);
  for (GLuint location = 1; location <= 3; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  // A Particle is three vec4s in the order of locations 1 to 3. The particle buffer must still be
  // bound here, or the pointers would read the corners.
  PointVec4s(1, 3, sizeof(Particle), 0);
  glBindVertexArray(0);
  return {{}, std::move(pass)};
}

// The GL context must still be current when the pass is destroyed.
WorldPass::~WorldPass() {
  for (auto* set : {&meshes, &shadowMeshes}) {
    for (Mesh& mesh : *set) {
      glDeleteVertexArrays(1, &mesh.vao);
      glDeleteBuffers(1, &mesh.vertices);
      glDeleteBuffers(1, &mesh.indices);
    }
  }
  glDeleteBuffers(1, &instanceBuffer);
  glDeleteVertexArrays(1, &stripVao);
  glDeleteBuffers(1, &stripBuffer);
  glDeleteVertexArrays(1, &particleVao);
  glDeleteBuffers(1, &particleBuffer);
  glDeleteBuffers(1, &particleCorners);
  for (auto& [name, texture] : textures) {
    if (texture != 0) glDeleteTextures(1, &texture);
  }
}

// Returns the GL texture for a name, uploading it on first use. A name that cannot be had is
// remembered as 0, so it is asked for and warned about once, and DrawBatches then picks a variant
// without a texture.
unsigned WorldPass::Texture(const std::string& name) {
  auto found = textures.find(name);
  if (found != textures.end()) return found->second;
  unsigned texture = 0;
  if (std::optional<std::vector<Image>> chain = prefetch->Take(name)) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    UploadMipChain(*chain);
    // Minifying filters within the nearest mip level, without blending two levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The vertex stage multiplies uv by the instance's tiling, so a tiling of 4 runs past 1 and
    // has to wrap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  } else {
    engine::Log::Warning("renderer: no texture '" + name + "'; drawing the material's colour alone");
  }
  textures.emplace(name, texture);
  return texture;
}

// Makes the program current, which glUniform calls require, so it comes before a pass sets its
// other uniforms.
void WorldPass::SetView(const GlProgram& program, const WorldFrame& frame) const {
  program.Use();
  const engine::Mat4 viewProjection = frame.view.projection * frame.view.view;
  glUniformMatrix4fv(program.Uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
}

// Points the mesh's instance attributes at a batch's first instance. Shifting the pointers stands
// in for a base instance, which GL 3.3 draw calls lack: at 96 bytes each, instance 10 starts at
// byte 960.
void WorldPass::PointInstances(const Mesh& mesh, size_t firstInstance) const {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  PointVec4s(3, 6, sizeof(InstanceData), firstInstance * sizeof(InstanceData));
}

// Runs twice a frame, for the opaque batches before the shadows and for the decals after them.
void WorldPass::DrawBatches(const WorldFrame& frame, bool decals) {
  size_t first = 0;
  for (const Batch& batch : frame.batches) {
    const size_t count = batch.instances.size();
    // Skipped batches still move the count on, because their instances are in the buffer too:
    // batches of 3, 0 and 5 instances start at 0, 3 and 3.
    const size_t at = first;
    first += count;
    if (count == 0 || (batch.surface == Surface::Decal) != decals) continue;
    const unsigned texture = batch.texture.empty() ? 0 : Texture(batch.texture);
    Variant variant = kDecal;
    if (batch.surface == Surface::Lit) variant = texture != 0 ? kLitTextured : kLit;
    if (batch.surface == Surface::Unlit) variant = texture != 0 ? kUnlitTextured : kUnlit;
    if (batch.surface == Surface::Decal && texture == 0) variant = kUnlit;
    const GlProgram& program = programs[variant];
    SetView(program, frame);
    // The frame stores the way the light travels, while the shader compares normals with the way
    // towards it.
    glUniform3fv(program.Uniform("towardsLight"), 1, glm::value_ptr(-frame.lightDirection));
    glUniform3fv(program.Uniform("lightColour"), 1, glm::value_ptr(frame.lightColor));
    glUniform3fv(program.Uniform("ambientSky"), 1, glm::value_ptr(frame.ambientSky));
    glUniform3fv(program.Uniform("ambientEquator"), 1, glm::value_ptr(frame.ambientEquator));
    glUniform3fv(program.Uniform("ambientGround"), 1, glm::value_ptr(frame.ambientGround));
    glUniform1i(program.Uniform("albedo"), 0);
    // Set after the call to Texture, which binds a texture of its own when it uploads one.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    const Mesh& mesh = meshes[static_cast<size_t>(batch.mesh)];
    PointInstances(mesh, at);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
  }
}

void WorldPass::DrawShadows(const WorldFrame& frame) {
  // The vertex stage divides by this vector's y, so it must stay clearly below zero. With the
  // default light, a point 2 m up slides 2 / 0.85 = 2.35 times the direction, landing 0.71 m along
  // x and 0.94 m along z.
  engine::Vec3 travel = frame.lightDirection;
  // A sun near the horizon would stretch shadows across the map: keep it at least 30 degrees up.
  if (travel.y > -0.5f) travel = glm::normalize(engine::Vec3(travel.x, -0.5f, travel.z));
  SetView(shadow, frame);
  glUniform3fv(shadow.Uniform("lightTravel"), 1, glm::value_ptr(travel));
  // Roughly the mean of the three channels: white light gives 0.99 and a darkness near 0.45, and a
  // black light casts no visible shadow.
  const float strength = glm::clamp(glm::dot(frame.lightColor, engine::Vec3(0.33f)), 0.0f, 1.0f);
  glUniform1f(shadow.Uniform("darkness"), 0.45f * strength);
  // The same running count as in DrawBatches, over the same buffer, so both must walk the batches
  // in the same order.
  size_t first = 0;
  for (const Batch& batch : frame.batches) {
    const size_t at = first;
    first += batch.instances.size();
    // Only the flag decides, not the surface.
    if (batch.instances.empty() || !batch.castsShadow) continue;
    const Mesh& mesh = shadowMeshes[static_cast<size_t>(batch.mesh)];
    PointInstances(mesh, at);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(batch.instances.size()));
  }
}

// Blends with the function Draw set before the shadows.
void WorldPass::DrawStrips(const WorldFrame& frame) {
  if (frame.strips.empty()) return;
  SetView(strip, frame);
  glBindVertexArray(stripVao);
  Stream(GL_ARRAY_BUFFER, stripBuffer, frame.strips);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.strips.size()));
}

// Draws the puffs in list order, without sorting, and sets its own blend function, which stays in
// force afterwards.
void WorldPass::DrawParticles(const WorldFrame& frame, const std::vector<Particle>& particles, bool additive) {
  if (particles.empty()) return;
  SetView(particle, frame);
  glUniform3fv(particle.Uniform("cameraRight"), 1, glm::value_ptr(frame.view.right));
  glUniform3fv(particle.Uniform("cameraUp"), 1, glm::value_ptr(frame.view.up));
  glUniform1f(particle.Uniform("additive"), additive ? 1.0f : 0.0f);
  glBindVertexArray(particleVao);
  Stream(GL_ARRAY_BUFFER, particleBuffer, particles);
  if (additive) {
    // Colour and heat are both added to what the target holds.
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
  } else {
    // Colour blends by coverage, while the zero and one factors keep the target's heat.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  }
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
}

// Clears the whole target even when the camera covers only part of it, since glClear ignores the
// viewport.
void WorldPass::Draw(const WorldFrame& frame, glm::ivec2 size) {
  glViewport(0, 0, size.x, size.y);
  // The sky seen past the ground: the ambient sky colour, at air warmth.
  glClearColor(frame.ambientSky.x, frame.ambientSky.y, frame.ambientSky.z, kAmbientHeat * 0.5f);
  glClearStencil(0);
  // glClear obeys the depth mask, so with writes off the old depth would survive.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (!frame.hasCamera) return;
  // The rectangle's fractions become pixels, x and width by the target's width, y and height by
  // its height: (0.5, 0, 0.5, 1) on 1280 by 720 gives (640, 0, 640, 720).
  const engine::Vec4 rect = frame.view.rect * engine::Vec4(size, size);
  glViewport(static_cast<GLint>(rect.x), static_cast<GLint>(rect.y), static_cast<GLsizei>(rect.z),
             static_cast<GLsizei>(rect.w));

  // Joins all instances in batch order, the order the later passes count in. Clearing keeps the
  // vector's memory for the next frame.
  uploaded.clear();
  for (const Batch& batch : frame.batches)
    uploaded.insert(uploaded.end(), batch.instances.begin(), batch.instances.end());
  Stream(GL_ARRAY_BUFFER, instanceBuffer, uploaded);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Alpha is heat in this pass, so blending by it would make cool surfaces see-through.
  glDisable(GL_BLEND);
  DrawBatches(frame, /*decals=*/false);

  // Shadows and everything after blend over the opaque world without writing depth; the heat
  // in alpha stays as the opaque surfaces left it unless a pass says otherwise.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Pulls shadows and decals slightly towards the viewer, so they win the depth test against the
  // surface they lie on.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  // Each pixel darkens once however many shadows overlap on it.
  glEnable(GL_STENCIL_TEST);
  // A fragment passes only where the stencil is still 0, and drawing raises it to 1, so the next
  // one there fails. Two overlapping shadows of 0.45 thus leave 55 percent of the colour instead
  // of about 30.
  glStencilFunc(GL_EQUAL, 0, 0xff);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  // Flattened along the light, the faces turned to the sun cover the outline once and keep
  // their winding seen from above (the camera and the sun look at the ground from the same
  // side); the faces turned away cover it a second time, wound the other way: culled, the
  // renderer shades each shadow pixel once per shape rather than twice.
  DrawShadows(frame);
  // Decals, strips and particles draw whichever way they are wound.
  glDisable(GL_CULL_FACE);
  // Left on, the test would cut the decals out wherever a shadow had marked the stencil.
  glDisable(GL_STENCIL_TEST);
  DrawBatches(frame, /*decals=*/true);
  // Strips and particles are tested at their true depth.
  glDisable(GL_POLYGON_OFFSET_FILL);
  DrawStrips(frame);
  // Alpha puffs go first, so they do not cover the glow of the additive ones.
  DrawParticles(frame, frame.alphaParticles, /*additive=*/false);
  DrawParticles(frame, frame.additiveParticles, /*additive=*/true);

  // Leaves depth writes on and blending and depth testing off for whatever draws next; the
  // viewport stays on the camera's rectangle.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace render
