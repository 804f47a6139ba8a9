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

  // The roots in order. Taking a root out leaves a gap that the next call closes, so that taking
  // out many (a scene unloading, a batch of destroys) costs time linear in the number of roots.
  const std::vector<GameObject*>& RootObjects() const;
  bool isLoaded() const { return loaded; }

private:
  friend class World;
  void AddRoot(GameObject& root);
  // Does nothing when `root` is not one of this scene's roots.
  void RemoveRoot(GameObject& root);

  mutable std::vector<GameObject*> roots;  // nullptr: a gap
  mutable size_t gaps = 0;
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
