/*
 * Flattens the world's object trees into a WorldFrame: instances batched by mesh, surface and
 * texture, ribbon triangles, particles, and the light, ambient and thermal settings. GatherWorld
 * clears the frame, sets the camera's view, then lets a Gatherer walk the scenes depth first,
 * passing matrices down and turning components into frame data. The view must be set before the
 * Gatherer is made, since its frustum is computed once from it and ribbons turn towards it. The
 * default light and the ordering of batches come last, as they depend on the whole walk.
 */
#include "app/render/world_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/model.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/volume.h"

namespace render {
namespace {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

constexpr float kPi = 3.14159265358979f;
// Particles one system shows at most: a burst beyond it thins out rather than slowing the frame.
constexpr int kMaxParticlesPerSystem = 200;

// Read from the right: scale, then rotate, then move. Another order would shear or displace scaled
// objects.
Mat4 Trs(Vec3 position, engine::Quat rotation, Vec3 scale) {
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}

Mat4 LocalMatrix(const engine::Transform& t) { return Trs(t.LocalPosition(), t.LocalRotation(), t.LocalScale()); }

// Unknown shader names are told once each for the run: a material named wrong shows, lit.
void WarnUnknownShader(const std::string& name) {
  static std::set<std::string, std::less<>> told;
  if (told.insert(name).second) engine::Log::Warning("renderer: no shader '" + name + "'; drawing it lit");
}

// The look of a renderer's material: no material draws plain white and lit.
struct Look {
  Surface surface = Surface::Lit;
  // Borrows its characters, so a Look must not outlive the string the material handed out.
  std::string_view texture;
  Vec4 color{1.0f};
  float heat = kAmbientHeat;
  float tiling = 1.0f;
  float fill = 1.0f;  // the share of the mesh's width drawn, from its left
};

Look LookOf(const engine::Material* material) {
  Look look;
  if (material == nullptr) return look;
  const std::string& shader = material->shader;
  if (shader == kUnlitShader) {
    look.surface = Surface::Unlit;
  } else if (shader == kDecalShader) {
    look.surface = Surface::Decal;
  } else if (shader == kThermalShader) {
    // The surface stays Lit and just the heat changes; a `_Heat` property, read further down,
    // still overrides it.
    look.heat = 1.0f;
  } else if (shader == kSpriteFillShader) {
    look.surface = Surface::Unlit;
    // Clamped because AddMesh uses it as a scale and an offset along the mesh's width.
    if (material->HasProperty("_FillAmount")) look.fill = engine::Clamp01(material->GetFloat("_FillAmount"));
  } else if (!shader.empty() && shader != kLitShader && shader != kAdditiveParticleShader &&
             shader != kAlphaParticleShader) {
    WarnUnknownShader(shader);
  }
  look.color = material->HasProperty("_BaseColor") ? material->GetColor("_BaseColor") : material->GetColor("_Color");
  // A bar without a colour of its own runs from red when empty to green when full; at fill 0.5 it
  // is (0.55, 0.5, 0.2).
  if (shader == kSpriteFillShader && !material->HasProperty("_BaseColor") && !material->HasProperty("_Color")) {
    look.color = glm::mix(Vec4(0.9f, 0.15f, 0.1f, 1.0f), Vec4(0.2f, 0.85f, 0.3f, 1.0f), look.fill);
  }
  look.texture = material->GetTexture("_BaseMap");
  if (look.texture.empty()) look.texture = material->GetTexture("_MainTex");
  if (material->HasProperty("_Heat")) look.heat = material->GetFloat("_Heat");
  if (material->HasProperty("_Tiling")) look.tiling = material->GetFloat("_Tiling");
  return look;
}

// The radius of a sphere about the origin that holds the unscaled shape [m].
float BoundingRadius(engine::PrimitiveMesh mesh) {
  // AddMesh multiplies this by the largest axis scale for culling. A value too small makes shapes
  // vanish at the screen's edge; one too large merely lets a few unseen instances through.
  switch (mesh) {
    case engine::PrimitiveMesh::Box: return 0.867f;
    case engine::PrimitiveMesh::Sphere: return 0.5f;
    case engine::PrimitiveMesh::Capsule: return 1.0f;
    case engine::PrimitiveMesh::Cylinder: return 1.119f;
    case engine::PrimitiveMesh::Cone: return 0.708f;
    case engine::PrimitiveMesh::Plane: return 7.072f;
  }
  return 1.0f;
}

// The six planes of the view's frustum, each pointing inwards with a unit normal.
struct Frustum {
  std::array<Vec4, 6> planes{};

  explicit Frustum(const Mat4& viewProjection) {
    const Mat4 m = glm::transpose(viewProjection);  // rows of the matrix as columns
    // A clip-space point is inside when -w <= x <= w, and likewise for y and z. So w + x >= 0 is
    // the left plane, w - x >= 0 the right, then bottom, top, near and far. The near plane in this
    // form needs a projection with depth from -w to w, which ViewOf builds.
    planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    // Dividing by the normal's length turns the plane equation into a distance, which Sees can
    // compare with a radius.
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  bool Sees(Vec3 centre, float radius) const {
    for (const Vec4& p : planes) {
      // Culls a sphere wholly behind one plane: at distance -3, radius 2 is dropped and radius 4
      // kept. A sphere outside near a corner may pass, which costs an instance but loses nothing
      // visible.
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
  }
};

class Gatherer {
public:
  // Reads the view here, once; a camera set later would not change what is culled.
  explicit Gatherer(WorldFrame& f) : frame(f), frustum(f.view.projection * f.view.view) {}

  void Walk(const engine::GameObject& object, const Mat4& parent) {
    // Returning before the children hides the whole subtree of an inactive or dying object.
    if (!object.activeSelf() || object.IsDestroying()) return;
    const Mat4 matrix = parent * LocalMatrix(object.transform());
    for (const auto& component : object.Components()) {
      if (component->IsDestroying()) continue;
      Visit(*component, object, matrix);
    }
    for (const engine::Transform* child : object.transform().Children()) Walk(child->Owner(), matrix);
  }

  void FinishLight() {
    // Applies if no enabled directional light was met. A light of zero intensity still counts as
    // met, so a scene can be made dark on purpose.
    if (!sawLight) frame.lightColor = Vec3(0.9f);
  }

private:
  void Visit(engine::Component& component, const engine::GameObject& object, const Mat4& matrix) {
    if (auto* renderer = dynamic_cast<engine::Renderer*>(&component)) {
      if (!renderer->enabled()) return;
      if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(renderer)) {
        AddMesh(mesh->mesh, LookOf(mesh->material.Get()), matrix, Vec4(1.0f));
      } else if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(renderer)) {
        AddModel(*skinned, object, matrix);
      } else if (auto* line = dynamic_cast<engine::LineRenderer*>(renderer)) {
        AddLine(*line, matrix);
      } else if (auto* trail = dynamic_cast<engine::TrailRenderer*>(renderer)) {
        AddTrail(*trail, Vec3(matrix[3]));
      }
    } else if (auto* particles = dynamic_cast<engine::ParticleSystem*>(&component)) {
      if (particles->enabled()) AddParticles(*particles, object, matrix);
    } else if (auto* volume = dynamic_cast<engine::Volume*>(&component)) {
      // With `>=`, the later of two equal priorities wins: for 0, 5, 5 in walk order, the second 5
      // sets the weight.
      if (volume->enabled() && volume->isGlobal && volume->profile == kThermalProfile &&
          volume->priority >= volumePriority) {
        volumePriority = volume->priority;
        frame.thermal = engine::Clamp01(volume->weight);
      }
    } else if (auto* light = dynamic_cast<engine::Light*>(&component)) {
      // The first enabled directional light in walk order lights the frame; later ones are
      // ignored.
      if (light->enabled() && light->type == engine::LightType::Directional && !sawLight) {
        sawLight = true;
        // The zero w leaves the object's position out of the direction, and normalising removes
        // its scale.
        frame.lightDirection = glm::normalize(Vec3(matrix * Vec4(engine::kForward, 0.0f)));
        frame.lightColor = Vec3(light->color) * light->intensity;
      }
    } else if (auto* settings = dynamic_cast<engine::RenderSettings*>(&component)) {
      if (!sawSettings) {
        sawSettings = true;
        frame.ambientSky = Vec3(settings->ambientSkyColor);
        frame.ambientEquator = Vec3(settings->ambientEquatorColor);
        frame.ambientGround = Vec3(settings->ambientGroundColor);
      }
    }
  }

  Batch& BatchFor(engine::PrimitiveMesh mesh, const Look& look) {
    // Colour, heat and tiling are left out of the key because they travel with the instance, so
    // objects differing in these alone share a batch.
    for (Batch& batch : frame.batches) {
      if (batch.mesh == mesh && batch.surface == look.surface && batch.texture == look.texture) return batch;
    }
    // Use the reference before the next call, which may grow the list and move its batches.
    Batch& batch = frame.batches.emplace_back();
    batch.mesh = mesh;
    batch.surface = look.surface;
    batch.texture = look.texture;
    // The ground is a plane; a plane casting a shadow onto it would darken it all.
    batch.castsShadow = look.surface != Surface::Decal && mesh != engine::PrimitiveMesh::Plane;
    return batch;
  }

  // Only what the camera may see is drawn: the cost follows what is on screen, not the map.
  void AddMesh(engine::PrimitiveMesh mesh, const Look& look, const Mat4& whole, Vec4 tint) {
    if (look.fill <= 0.0f) return;
    // Shrinks the mesh in its own space and shifts it so that the left edge stays put. With fill
    // 0.4 the centre moves to -0.3 and the width spans -0.5 to -0.1 instead of -0.5 to 0.5.
    const Mat4 matrix = look.fill < 1.0f ? whole * glm::translate(Mat4(1.0f), Vec3(-0.5f * (1.0f - look.fill), 0, 0)) *
                                               glm::scale(Mat4(1.0f), Vec3(look.fill, 1, 1))
                                         : whole;
    // The longest axis column scales the bounding sphere, so an object stretched along one axis is
    // not culled by its shorter ones.
    const float scale =
        std::max({glm::length(Vec3(matrix[0])), glm::length(Vec3(matrix[1])), glm::length(Vec3(matrix[2]))});
    if (!frustum.Sees(Vec3(matrix[3]), BoundingRadius(mesh) * scale)) return;
    InstanceData& instance = BatchFor(mesh, look).instances.emplace_back();
    instance.model = matrix;
    instance.color = look.color * tint;
    instance.params = Vec4(look.heat, look.tiling, 0.0f, 0.0f);
  }

  // The posed matrices of the bones below (and with) `bone`, by name.
  void PoseBones(const engine::Transform& bone, const Mat4& parent, const engine::ModelPose* pose, float cycle,
                 float swingScale) {
    Vec3 position = bone.LocalPosition();
    engine::Quat rotation = bone.LocalRotation();
    if (pose != nullptr) {
      for (const engine::ModelBonePose& turn : pose->bones) {
        if (turn.bone != bone.Owner().name) continue;
        // Phase is a share of a cycle: at cycle 0.25, a bone with phase 0 swings fully forward (1)
        // and one with phase 0.5 fully back (-1).
        const float swing = std::sin(2.0f * kPi * (cycle + turn.phase)) * swingScale;
        position += turn.position;
        // Multiplying on the right turns the bone in its own resting frame. Several entries for
        // the same bone add up in list order.
        rotation = rotation * turn.rotation * engine::Euler(turn.swing * swing);
      }
    }
    const Mat4 matrix = parent * Trs(position, rotation, bone.LocalScale());
    // Stores a view of the object's name, so the list is good just while the world stays
    // unchanged. A parent is added before its children, and with duplicate names AddModel finds
    // the earliest.
    bones.emplace_back(bone.Owner().name, matrix);
    for (const engine::Transform* child : bone.Children()) PoseBones(*child, matrix, pose, cycle, swingScale);
  }

  void AddModel(const engine::SkinnedMeshRenderer& renderer, const engine::GameObject& object, const Mat4& matrix) {
    const engine::Model* model = renderer.mesh.Get();
    if (model == nullptr) return;
    // The list is reused between models; leftovers would attach this model's parts to another
    // one's bones.
    bones.clear();
    if (const engine::GameObject* rootObject = renderer.rootBone.Get()) {
      const engine::Transform* root = &rootObject->transform();
      const engine::ModelPose* pose = nullptr;
      float cycle = 0.0f;
      float swingScale = 1.0f;
      if (const auto* animator = object.GetComponentInParent<engine::Animator>()) {
        const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        pose = model->PoseFor(state.name);
        // Keeps the fraction of the current loop: 2.25 plays as 0.25.
        cycle = state.normalisedTime - std::floor(state.normalisedTime);
        if (pose != nullptr && !pose->swingParameter.empty()) {
          // The parameter sets how far limbs swing: 1.5 with a `swingFull` of 3 gives half the
          // swing, and beyond 3 it stays at full.
          swingScale = engine::Clamp01(animator->GetFloat(pose->swingParameter) / pose->swingFull);
        }
      }
      // The skeleton may hang elsewhere than the renderer's object, so its base comes from the
      // root bone's own parent and not from `matrix`.
      const engine::Transform* above = root->Parent();
      PoseBones(*root, above != nullptr ? above->LocalToWorld() : Mat4(1.0f), pose, cycle, swingScale);
    }
    const Look look = LookOf(renderer.material.Get());
    for (const engine::ModelPart& part : model->parts) {
      const Mat4* bone = &matrix;
      if (!part.bone.empty()) {
        auto found = std::find_if(bones.begin(), bones.end(), [&part](const auto& b) { return b.first == part.bone; });
        // A part whose bone is absent is left out; one that names no bone follows the renderer's
        // object.
        if (found == bones.end()) continue;
        bone = &found->second;
      }
      AddMesh(part.mesh, look, *bone * Trs(part.position, part.rotation, part.scale), part.color);
    }
  }

  // A ribbon through `points` facing the camera, its width and colour running from start to end.
  template <class PointAt>
  void AddRibbon(int count, PointAt point, float startWidth, float endWidth, Vec4 startColor, Vec4 endColor) {
    // One point makes no segment, and without a camera there is nothing to face.
    if (count < 2 || !frame.hasCamera) return;
    auto side = [this](Vec3 a, Vec3 b) {
      const Vec3 along = b - a;
      const Vec3 towardsCamera = -frame.view.forward;
      Vec3 across = glm::cross(along, towardsCamera);
      const float length = glm::length(across);
      // A segment pointing straight along the view has no sideways direction; the camera's right
      // stands in and avoids a division by zero.
      return length > 1e-6f ? across / length : frame.view.right;
    };
    for (int k = 0; k + 1 < count; ++k) {
      // Shares run over the points, not the length: with 5 points, segment 1 goes from 0.25 to 0.5
      // however long it is.
      const float t0 = static_cast<float>(k) / static_cast<float>(count - 1);
      const float t1 = static_cast<float>(k + 1) / static_cast<float>(count - 1);
      const Vec3 a = point(k), b = point(k + 1);
      const Vec3 across = side(a, b);
      const Vec3 wa = across * (0.5f * engine::Lerp(startWidth, endWidth, t0));
      const Vec3 wb = across * (0.5f * engine::Lerp(startWidth, endWidth, t1));
      const Vec4 ca = glm::mix(startColor, endColor, t0), cb = glm::mix(startColor, endColor, t1);
      // Two triangles per segment, as a plain list, so separate ribbons can follow one another in
      // `strips` without a break marker.
      frame.strips.insert(frame.strips.end(),
                          {{a - wa, ca}, {a + wa, ca}, {b + wb, cb}, {a - wa, ca}, {b + wb, cb}, {b - wb, cb}});
    }
  }

  void AddLine(const engine::LineRenderer& line, const Mat4& matrix) {
    const Vec4 tint = LookOf(line.material.Get()).color;
    AddRibbon(
        line.positionCount(),
        [&](int k) {
          const Vec3 p = line.positions[static_cast<size_t>(k)];
          // Points in world space must skip the matrix, or the object's own movement would be
          // added to them.
          return line.useWorldSpace ? p : Vec3(matrix * Vec4(p, 1.0f));
        },
        line.startWidth, line.endWidth, line.startColor * tint, line.endColor * tint);
  }

  void AddTrail(const engine::TrailRenderer& trail, Vec3 head) {
    const auto& points = trail.Points();
    const Vec4 tint = LookOf(trail.material.Get()).color;
    // Newest first: the object itself, then the points it laid, newest to oldest.
    const int count = static_cast<int>(points.size()) + 1;
    // With 3 stored points, k = 1 reads index 2, the newest, and k = 3 index 0, the oldest, so the
    // start width and colour sit at the object.
    AddRibbon(
        count, [&](int k) { return k == 0 ? head : points[points.size() - static_cast<size_t>(k)].position; },
        trail.startWidth, trail.endWidth, trail.startColor * tint, trail.endColor * tint);
  }

  // Particles follow from the system's clock alone: one leaves every 1 / emissionRate seconds
  // into a cone about the object's up, slows, grows and fades over its lifetime. Each one's
  // direction comes from its number, so a frame shows the same particles whenever it is drawn.
  void AddParticles(const engine::ParticleSystem& system, const engine::GameObject& object, const Mat4& matrix) {
    // The rate and the lifetime are divisors below, so zero must stop here.
    if (system.isStopped() || system.emissionRate <= 0.0f || system.startLifetime <= 0.0f) return;
    const double played = system.playedTime();
    const double interval = 1.0 / static_cast<double>(system.emissionRate);
    // A system that doesn't loop stops emitting at its duration, while particles already out live
    // on until their lifetime ends.
    const double lastEmission = system.looping ? played : std::min(played, static_cast<double>(system.duration));
    const double firstEmission = std::max(0.0, played - static_cast<double>(system.startLifetime));
    // Particle k leaves at k * interval. At 4 per second, a lifetime of 2 and 5 seconds played,
    // the numbers run from 12 to 20; number 12 has just reached its full lifetime and is skipped
    // in the loop. Once a system has run out, `first` passes `last` and nothing is drawn.
    auto last = static_cast<long long>(std::floor(lastEmission / interval));
    auto first = static_cast<long long>(std::ceil(firstEmission / interval));
    // Division rounded up: 500 live particles give a stride of 3 and 167 drawn, within the limit.
    const long long stride = std::max(1LL, (last - first + 1 + kMaxParticlesPerSystem - 1) / kMaxParticlesPerSystem);
    const engine::Material* material = system.material.Get();
    const Look look = LookOf(material);
    const bool additive = material != nullptr && material->shader == kAdditiveParticleShader;
    const Vec3 origin(matrix[3]);
    // The small nudge keeps normalize away from a zero vector when the object is scaled to
    // nothing.
    const Vec3 up = glm::normalize(Vec3(matrix * Vec4(engine::kUp, 0.0f)) + Vec3(0.0f, 1e-4f, 0.0f));
    // Crossing with an axis nearly parallel to `up` would give almost zero, so a steep `up` uses
    // the right axis instead.
    const Vec3 side =
        glm::normalize(glm::abs(up.y) < 0.9f ? glm::cross(up, engine::kUp) : glm::cross(up, engine::kRight));
    const Vec3 third = glm::cross(up, side);
    // Built from values that hold between frames, so a system keeps its pattern, while siblings
    // with equally long names still differ.
    const auto seedBase = static_cast<uint32_t>(object.transform().SiblingIndex() * 7919 + object.name.size() * 104729);
    std::vector<Particle>& out = additive ? frame.additiveParticles : frame.alphaParticles;
    for (long long k = first; k <= last; k += stride) {
      const double emitted = static_cast<double>(k) * interval;
      const auto age = static_cast<float>(played - emitted);
      const float life = age / system.startLifetime;
      if (life < 0.0f || life >= 1.0f) continue;
      const uint32_t seed = Hash(seedBase + static_cast<uint32_t>(k));
      const float angle = 2.0f * kPi * Unit(seed);
      // An offset of up to 0.6 against a unit `up` leans a particle at most about 31 degrees.
      const float spread = 0.6f * Unit(Hash(seed));
      const Vec3 direction = glm::normalize(up + (side * std::cos(angle) + third * std::sin(angle)) * spread);
      // Speed falls off over the lifetime: the distance is the integral of a linear slow-down.
      const float distance = system.startSpeed * system.startLifetime * (life - 0.5f * life * life);
      Particle& p = out.emplace_back();
      // With speed 4 and a lifetime of 2, a particle is 3 m out at half its life and 4 m at the
      // end. Its size grows meanwhile from 0.6 to 1.4 times the start size.
      p.centreAndSize = Vec4(origin + direction * distance, system.startSize * (0.6f + 0.8f * life));
      p.color = system.startColor * look.color * Vec4(1.0f, 1.0f, 1.0f, 1.0f - life);
      p.params = Vec4(additive ? 1.0f : look.heat, Unit(Hash(seed + 1)), life, 0.0f);
    }
  }

  static uint32_t Hash(uint32_t x) {
    // Mixes the bits so that neighbouring particle numbers give unrelated values; it relies on
    // unsigned arithmetic wrapping.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
  }
  // 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  static float Unit(uint32_t x) { return static_cast<float>(x & 0xffffffU) / static_cast<float>(0x1000000); }

  WorldFrame& frame;
  Frustum frustum;
  std::vector<std::pair<std::string_view, Mat4>> bones;
  float volumePriority = -1e30f;
  bool sawLight = false;
  bool sawSettings = false;
};

View ViewOf(const engine::Camera& camera, glm::ivec2 size) {
  const engine::Transform& t = camera.transform();
  View view;
  view.rect = camera.rect;
  view.position = t.Position();
  const engine::Quat rotation = t.Rotation();
  view.forward = rotation * engine::kForward;
  view.right = rotation * engine::kRight;
  view.up = rotation * engine::kUp;
  // Built from position and rotation alone, so scale on the camera or its parents doesn't distort
  // the picture.
  view.view = glm::inverse(glm::translate(Mat4(1.0f), view.position) * glm::mat4_cast(rotation));
  // Uses the shape of the camera's part of the screen: half the width of 1920 x 1080 gives 960 /
  // 1080, about 0.89.
  const float aspect =
      size.y > 0 ? (static_cast<float>(size.x) * camera.rect.z) / (static_cast<float>(size.y) * camera.rect.w) : 1.0f;
  // A near plane at zero, or a far plane not beyond it, would make the projection divide by zero.
  const float near = std::max(camera.nearClipPlane, 0.01f);
  const float far = std::max(camera.farClipPlane, near + 0.01f);
  if (camera.orthographic) {
    const float h = camera.orthographicSize, w = h * aspect;
    view.projection = glm::orthoLH_NO(-w, w, -h, h, near, far);
  } else {
    view.projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, near, far);
  }
  return view;
}

}  // namespace

void WorldFrame::Clear() {
  // Everything returns to its defaults, but the three vertex and particle lists hand over their
  // storage, so a steady scene doesn't allocate them anew for each frame.
  WorldFrame fresh;
  fresh.strips = std::move(strips);
  fresh.strips.clear();
  fresh.additiveParticles = std::move(additiveParticles);
  fresh.additiveParticles.clear();
  fresh.alphaParticles = std::move(alphaParticles);
  fresh.alphaParticles.clear();
  *this = std::move(fresh);
}

size_t WorldFrame::InstanceCount() const {
  size_t count = 0;
  for (const Batch& batch : batches) count += batch.instances.size();
  return count;
}

void GatherWorld(const engine::World& world, glm::ivec2 size, WorldFrame& frame) {
  frame.Clear();
  frame.time = world.time.time;
  if (const engine::GameObject* cameraObject = world.FindWithTag("MainCamera")) {
    const auto* camera = cameraObject->GetComponent<engine::Camera>();
    // If the object found has a disabled camera, no other is tried and the frame has none.
    if (camera != nullptr && camera->isActiveAndEnabled()) {
      frame.hasCamera = true;
      frame.view = ViewOf(*camera, size);
    }
  }
  Gatherer gatherer(frame);
  for (const engine::Scene* scene : world.LoadedScenes()) {
    for (const engine::GameObject* root : scene->RootObjects()) gatherer.Walk(*root, Mat4(1.0f));
  }
  // Walked last, so a light or settings object in a loaded scene takes precedence over one here.
  for (const engine::GameObject* root : world.SurvivorScene().RootObjects()) gatherer.Walk(*root, Mat4(1.0f));
  gatherer.FinishLight();
  // Ground planes last, the highest first: what stands on them hides most of them, and the
  // depth test then spares the renderer the hidden part.
  auto top = [](const Batch& batch) {
    float y = -1e30f;
    for (const InstanceData& instance : batch.instances) y = std::max(y, instance.model[3].y);
    return y;
  };
  // Shapes other than planes compare as equal, and the stable sort keeps them in the order they
  // were met.
  std::stable_sort(frame.batches.begin(), frame.batches.end(), [&top](const Batch& a, const Batch& b) {
    const bool aPlane = a.mesh == engine::PrimitiveMesh::Plane, bPlane = b.mesh == engine::PrimitiveMesh::Plane;
    if (aPlane != bPlane) return bPlane;
    return aPlane && top(a) > top(b);
  });
}

}  // namespace render
