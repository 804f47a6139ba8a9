#pragma once
// Scenes built from the content files of a library; faults are logged one line each.
#include <string_view>

#include "engine/content/content_library.h"
#include "engine/core/scene.h"

namespace engine {

class ContentSceneSource : public SceneSource {
public:
  explicit ContentSceneSource(ContentLibrary& contentLibrary) : library(contentLibrary) {}  // not owned

  // Makes this the world's scene source and gives the world the library's build order.
  void Install(World& world);

  bool HasScene(std::string_view sceneName) const override { return library.HasScene(sceneName); }
  bool Build(std::string_view sceneName, Scene& scene, World& world) override;

private:
  ContentLibrary& library;
};

}  // namespace engine
