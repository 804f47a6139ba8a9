#pragma once
// What one frame of the world shows, gathered from the render model before any GL call: the
// view, the light, the mesh instances grouped into batches that draw in one instanced call, the
// line and trail strips, the particles as billboards, and how strong the thermal view is.
// Gathering is plain CPU work, so tests check it without a context.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/math.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace render {

// How a batch is drawn: lit and opaque, unlit and opaque, or a decal laid over what is drawn.
enum class Surface { Lit, Unlit, Decal };

// The shader names materials may give; any other draws lit, with one warning per name.
inline constexpr std::string_view kLitShader = "Standard";
inline constexpr std::string_view kUnlitShader = "Unlit";
inline constexpr std::string_view kDecalShader = "Decal";
inline constexpr std::string_view kThermalShader = "Thermal/Hot";  // the enemies' thermal look
inline constexpr std::string_view kAdditiveParticleShader = "Particles/Additive";
inline constexpr std::string_view kAlphaParticleShader = "Particles/Alpha";
// A world-space bar (health bars over destructibles): unlit, cut from the left to its
// "_FillAmount" of the mesh's width, green when full and red when nearly empty unless it has a colour.
inline constexpr std::string_view kSpriteFillShader = "Sprites/EnemyUI";
// The profile of a post-processing volume that turns the thermal view on.
inline constexpr std::string_view kThermalProfile = "thermal";

// Heat (0..1) of a surface whose material gives no "_Heat": the ground and props at air warmth.
inline constexpr float kAmbientHeat = 0.2f;

// One instance as the instanced attributes take it: the model matrix by columns, the colour,
// then heat and texture tiling.
struct InstanceData {
  engine::Mat4 model{1.0f};
  engine::Vec4 color{1.0f};
  engine::Vec4 params{kAmbientHeat, 1.0f, 0.0f, 0.0f};
};

struct Batch {
  engine::PrimitiveMesh mesh = engine::PrimitiveMesh::Box;
  Surface surface = Surface::Lit;
  std::string texture;  // empty: none
  bool castsShadow = true;
  std::vector<InstanceData> instances;
};

struct StripVertex {
  engine::Vec3 position{0.0f};
  engine::Vec4 color{1.0f};
};

struct Particle {
  engine::Vec4 centreAndSize{0.0f};  // world centre [m], size [m]
  engine::Vec4 color{1.0f};
  engine::Vec4 params{0.0f};  // heat, seed, age over lifetime

  friend bool operator==(const Particle&, const Particle&) = default;
};

struct View {
  engine::Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // the camera's part of the target: x, y, width, height, 0..1
  engine::Mat4 view{1.0f};
  engine::Mat4 projection{1.0f};
  engine::Vec3 position{0.0f};
  engine::Vec3 forward{engine::kForward};
  engine::Vec3 right{engine::kRight};
  engine::Vec3 up{engine::kUp};
};

struct WorldFrame {
  bool hasCamera = false;
  View view;
  engine::Vec3 lightDirection{0.3f, -0.85f, 0.4f};  // the way the sunlight travels, unit
  engine::Vec3 lightColor{1.0f};
  engine::Vec3 ambientSky{0.21f, 0.23f, 0.26f};
  engine::Vec3 ambientEquator{0.11f, 0.13f, 0.13f};
  engine::Vec3 ambientGround{0.05f, 0.04f, 0.03f};
  float thermal = 0.0f;  // weight of the thermal view, 0 when off
  double time = 0.0;     // game time, for the noise of the thermal view [s]
  std::vector<Batch> batches;
  std::vector<StripVertex> strips;  // triangles, three vertices each
  std::vector<Particle> additiveParticles;
  std::vector<Particle> alphaParticles;

  // Empties the lists, keeping their memory for the next frame.
  void Clear();
  size_t InstanceCount() const;
};

// Gathers what `world` shows through its main camera (the first enabled camera on an object
// tagged "MainCamera") on a target of `size` pixels. Without a main camera only the clear
// colour is known and hasCamera stays false.
void GatherWorld(const engine::World& world, glm::ivec2 size, WorldFrame& frame);

}  // namespace render
