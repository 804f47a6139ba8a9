#pragma once
// Builds the objects of one content file (a scene's objects, or a template's root) in two
// passes: objects, components and plain fields first, then references, so that a reference may
// name an object that comes later in the file.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library_targets.h"
#include "object_paths.h"

namespace engine {

class Component;
class Scene;

class TreeLoader final : public LibraryTargets {
public:
  // Roots go to `scene`, which must be the world's active scene (template instances are copied
  // there); nullptr makes template objects. Faults of this file go to `errors`.
  TreeLoader(ContentLibrary& library, World& world, Scene* scene, FileErrors& errors);

  // Creates the object of `record`, found at `pointer`, below `parent` (nullptr: a root).
  // Returns nullptr when it could not be made; the fault is reported.
  GameObject* Load(const Json& record, const std::string& pointer, GameObject* parent = nullptr);
  // Binds the references of everything loaded. Call once, after the last Load.
  void BindReferences();
  // The roots made, in file order.
  const std::vector<GameObject*>& Roots() const { return roots; }

  // Paths run from a root of this file: "Root/Child/Grandchild" (see object_paths.h).
  GameObject* ObjectAt(std::string_view path, std::string& problem) override;

  // Where references to objects of other scenes ({"scene": name, "path": path}) are looked up
  // while binding; without it they are refused, as a file names objects of its own only.
  using SceneObjectsFn =
      std::function<GameObject*(std::string_view scene, std::string_view path, std::string& problem)>;
  void SetSceneObjects(SceneObjectsFn find) { sceneObjects = std::move(find); }
  GameObject* SceneObjectAt(std::string_view sceneName, std::string_view path, std::string& problem) override;

private:
  // A component whose fields were read; its references are bound in the second pass.
  struct Pending {
    Component* component;
    const Json* fields;
    std::string pointer;
  };

  GameObject& Create(GameObject* parent);
  GameObject* Instantiate(const Json& record, const std::string& pointer, GameObject* parent);
  void LoadComponent(const Json& entry, const std::string& pointer, GameObject& object);
  void ApplyOverride(const Json& entry, const std::string& pointer, GameObject& instance);
  void ReadFields(Component& component, const Json& fields, const std::string& pointer);
  // Each element of the list at `key` of `record`; a value that is not a list is reported.
  template <class Fn>
  void ForEachIn(const Json& record, const char* key, const std::string& pointer, std::string_view what, Fn&& fn);

  Scene* scene;
  FileErrors& fileErrors;
  std::vector<GameObject*> roots;
  std::vector<Pending> pending;
  std::unique_ptr<ObjectPaths> paths;  // made by BindReferences
  SceneObjectsFn sceneObjects;
};

}  // namespace engine
