#pragma once
// Scenes built by code: each name maps to a function that creates the scene's objects.
#include <functional>
#include <map>
#include <string>

#include "engine/core/scene.h"

namespace engine {

class CodeSceneSource : public SceneSource {
public:
  using BuildFn = std::function<void(Scene& scene, World& world)>;

  void Add(std::string name, BuildFn build) { builders[std::move(name)] = std::move(build); }

  bool HasScene(std::string_view sceneName) const override {
    return builders.find(std::string(sceneName)) != builders.end();
  }
  bool Build(std::string_view sceneName, Scene& scene, World& world) override {
    auto it = builders.find(std::string(sceneName));
    if (it == builders.end()) return false;
    it->second(scene, world);
    return true;
  }

private:
  std::map<std::string, BuildFn> builders;
};

}  // namespace engine
