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

  // Every fault of the scenes it could not build, in order.
  const ContentErrors& Faults() const { return faults; }

private:
  ContentLibrary& library;
  ContentErrors faults;
};

}  // namespace engine
