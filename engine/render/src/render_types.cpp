/*
 * Enters the component types in one registry and the asset types in the other; a new render type
 * needs its own line here to be registered. Renderer, the base of the mesh, skinned, line and
 * trail renderers, is not entered itself.
 */
#include "engine/render/render_types.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/volume.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& types, AssetTypeRegistry& assets) {
  types.Register<Camera>();
  types.Register<MeshRenderer>();
  types.Register<SkinnedMeshRenderer>();
  types.Register<LineRenderer>();
  types.Register<TrailRenderer>();
  types.Register<ParticleSystem>();
  types.Register<Volume>();
  types.Register<Light>();
  types.Register<RenderSettings>();
  assets.Register<Material>();
  assets.Register<RenderTexture>();
  assets.Register<Model>();
}

}  // namespace engine
