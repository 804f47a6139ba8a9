#pragma once
// Draws a gathered WorldFrame into the bound framebuffer: the opaque batches, one instanced call
// each; the shadows of what stands on the ground, flattened onto it along the light; decals;
// line and trail ribbons; particles as billboards. Colour goes to RGB and each surface's heat to
// alpha, where the thermal pass reads it.
#include <array>
#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "app/render/gl_program.h"
#include "app/render/world_frame.h"
#include "engine/base/status.h"

namespace render {

class TexturePrefetch;

class WorldPass {
public:
  static engine::Result<std::unique_ptr<WorldPass>> Create();
  ~WorldPass();
  WorldPass(const WorldPass&) = delete;
  WorldPass& operator=(const WorldPass&) = delete;

  // Clears the bound target of `size` pixels and draws `frame` into it.
  void Draw(const WorldFrame& frame, glm::ivec2 size);

private:
  WorldPass() = default;

  struct Mesh {
    unsigned vao = 0, vertices = 0, indices = 0;
    int indexCount = 0;
  };
  // The programs of the batches: lit or not, textured or not, and the decal's.
  enum Variant { kLit, kLitTextured, kUnlit, kUnlitTextured, kDecal, kVariantCount };

  void DrawBatches(const WorldFrame& frame, bool decals);
  void DrawShadows(const WorldFrame& frame);
  void DrawStrips(const WorldFrame& frame);
  void DrawParticles(const WorldFrame& frame, const std::vector<Particle>& particles, bool additive);
  void PointInstances(const Mesh& mesh, size_t firstInstance) const;
  unsigned Texture(const std::string& name);
  void SetView(const GlProgram& program, const WorldFrame& frame) const;

  std::array<Mesh, 6> meshes{};
  std::array<Mesh, 6> shadowMeshes{};  // coarser, for the shadow pass
  std::array<GlProgram, kVariantCount> programs;
  GlProgram shadow, strip, particle;
  unsigned instanceBuffer = 0;
  unsigned stripVao = 0, stripBuffer = 0;
  unsigned particleVao = 0, particleBuffer = 0, particleCorners = 0;
  std::unique_ptr<TexturePrefetch> prefetch;
  std::map<std::string, unsigned, std::less<>> textures;  // by name; 0 for names that have none
  std::vector<InstanceData> uploaded;                     // this frame's instances, batch after batch
};

}  // namespace render
