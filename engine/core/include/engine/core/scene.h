#pragma once
// A loaded scene: its name, build number and root objects in order.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
public:
  Scene(std::string sceneName, int index) : name(std::move(sceneName)), buildIndex(index) {}

  const std::string name;
  const int buildIndex;  // -1 for scenes outside the build order

  const std::vector<GameObject*>& RootObjects() const { return roots; }
  bool isLoaded() const { return loaded; }

private:
  friend class World;
  std::vector<GameObject*> roots;
  bool loaded = false;
};

// Fills a scene with its objects. Code-built scenes for tests, content files for the game.
class SceneSource {
public:
  virtual ~SceneSource() = default;
  virtual bool HasScene(std::string_view sceneName) const = 0;
  // Creates the scene's objects (inside World::BeginBuild/EndBuild); false if it has no such scene.
  virtual bool Build(std::string_view sceneName, Scene& scene, World& world) = 0;
};

}  // namespace engine
