/*
 * Serves a world's scenes from a content library; Install registers both the source and the
 * library's build order.
 */
#include "engine/content/content_scene_source.h"

#include "engine/base/log.h"
#include "engine/core/world.h"

namespace engine {

void ContentSceneSource::Install(World& world) {
  world.SetSceneSource(this);
  world.SetBuildOrder(library.BuildOrder());
}

bool ContentSceneSource::Build(std::string_view sceneName, Scene& scene, World& world) {
  ContentErrors errors;
  const bool built = library.BuildScene(sceneName, scene, world, errors);
  // Errors are logged even after a successful build, but only a failed one adds them to `faults`.
  for (const ContentError& error : errors) Log::Error(error.ToString());
  if (!built) faults.insert(faults.end(), errors.begin(), errors.end());
  return built;
}

}  // namespace engine
