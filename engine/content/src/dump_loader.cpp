// Loading a dump of several scenes back: LoadDump of content_dump.h.
#include <map>
#include <memory>
#include <vector>

#include "engine/content/content_dump.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "json_text.h"
#include "object_paths.h"
#include "tree_loader.h"

namespace engine {
namespace {

// One scene of {"scenes": [{"name": ..., "objects": [...]}, ...]}.
struct DumpEntry {
  std::string name;
  const Json* objects;
  std::string pointer;  // of the entry in the file
};

// Serves a dump's scenes to World::LoadSceneNow. Each scene only makes its objects: references
// are bound once every scene of the dump exists, so they may point into any of them.
class DumpSource final : public SceneSource {
public:
  DumpSource(const std::vector<DumpEntry>& dumpEntries, ContentLibrary& contentLibrary, FileErrors& fileErrors)
      : entries(dumpEntries), library(contentLibrary), errors(fileErrors) {}

  bool HasScene(std::string_view sceneName) const override { return Find(sceneName) != nullptr; }
  bool Build(std::string_view sceneName, Scene& scene, World& world) override {
    const DumpEntry* entry = Find(sceneName);
    if (entry == nullptr) return false;
    Load(*entry, scene, world);
    return true;
  }

  // Makes the objects of `entry` in `scene`; the loader is kept for binding, by entry name.
  void Load(const DumpEntry& entry, Scene& scene, World& world) {
    auto& loader = loaders[entry.name] = std::make_unique<TreeLoader>(library, world, &scene, errors);
    const std::string list = PointerTo(entry.pointer, "objects");
    for (size_t i = 0; i < entry.objects->size(); ++i) loader->Load((*entry.objects)[i], PointerTo(list, i));
  }

  // Binds every scene's references, with {"scene": name, "path": path} looked up in the others.
  void BindReferences() {
    std::map<std::string, ObjectPaths, std::less<>> scenes;
    for (const auto& [name, loader] : loaders) scenes.try_emplace(name, loader->Roots(), "in scene '" + name + "'");
    auto find = [&scenes](std::string_view sceneName, std::string_view path, std::string& problem) -> GameObject* {
      auto it = scenes.find(sceneName);
      if (it != scenes.end()) return it->second.Find(path, problem);
      problem = "no scene '" + std::string(sceneName) + "' in this dump";
      return nullptr;
    };
    for (const auto& [name, loader] : loaders) {
      loader->SetSceneObjects(find);
      loader->BindReferences();
    }
  }

  std::vector<GameObject*> Roots(const std::string& sceneName) const {
    auto it = loaders.find(sceneName);
    return it != loaders.end() ? it->second->Roots() : std::vector<GameObject*>{};
  }
  std::vector<GameObject*> AllRoots() const {
    std::vector<GameObject*> all;
    for (const auto& [name, loader] : loaders) all.insert(all.end(), loader->Roots().begin(), loader->Roots().end());
    return all;
  }

private:
  const DumpEntry* Find(std::string_view sceneName) const {
    for (const DumpEntry& e : entries) {
      if (e.name == sceneName) return &e;
    }
    return nullptr;
  }

  const std::vector<DumpEntry>& entries;
  ContentLibrary& library;
  FileErrors& errors;
  std::map<std::string, std::unique_ptr<TreeLoader>, std::less<>> loaders;
};

// The scenes of the dump, in order; faults of its shape are reported.
std::vector<DumpEntry> ReadEntries(const Json& document, FileErrors& errors) {
  std::vector<DumpEntry> entries;
  const auto scenes = document.is_object() ? document.find("scenes") : document.end();
  if (scenes == document.end() || !scenes->is_array() || scenes->empty() || document.size() != 1) {
    errors.Expected(document.is_object() ? "/scenes" : "", "a dump: {\"scenes\": [{\"name\", \"objects\"}, ...]}",
                    scenes != document.end() ? *scenes : document);
    return entries;
  }
  for (size_t i = 0; i < scenes->size(); ++i) {
    const Json& entry = (*scenes)[i];
    const std::string pointer = PointerTo("/scenes", i);
    const auto name = entry.is_object() ? entry.find("name") : entry.end();
    const auto objects = entry.is_object() ? entry.find("objects") : entry.end();
    if (entry.size() != 2 || name == entry.end() || !name->is_string() || objects == entry.end() ||
        !objects->is_array()) {
      errors.Expected(pointer, "a scene: {\"name\": text, \"objects\": [...]}", entry);
      continue;
    }
    const std::string& sceneName = name->get_ref<const std::string&>();
    for (const DumpEntry& e : entries) {
      if (e.name == sceneName) errors.Add(PointerTo(pointer, "name"), "a second scene '" + sceneName + "'");
    }
    entries.push_back({sceneName, &*objects, pointer});
  }
  return entries;
}

}  // namespace

bool LoadDump(const std::filesystem::path& file, ContentLibrary& library, World& world, ContentErrors& errors) {
  FileErrors fileErrors(file.generic_string(), errors);
  Json document;
  if (!ReadJsonFile(file, document, fileErrors)) return false;
  const std::vector<DumpEntry> entries = ReadEntries(document, fileErrors);
  if (fileErrors.Count() > 0) return false;

  const std::string& kept = world.SurvivorScene().name;
  DumpSource source(entries, library, fileErrors);
  SceneSource* previousSource = world.GetSceneSource();
  world.SetSceneSource(&source);
  // One build around them all: nothing wakes before every reference is bound.
  world.BeginBuild();
  bool first = true;
  for (const DumpEntry& entry : entries) {
    if (entry.name == kept) continue;
    world.LoadSceneNow(entry.name, first ? LoadSceneMode::Single : LoadSceneMode::Additive);
    first = false;
  }
  // The kept objects are made in the active scene, then move to the survivors.
  for (const DumpEntry& entry : entries) {
    if (entry.name != kept) continue;
    if (Scene* active = world.GetActiveScene()) {
      source.Load(entry, *active, world);
    } else {
      fileErrors.Add(entry.pointer, "no loaded scene to make the kept objects in");
    }
  }
  source.BindReferences();
  const bool ok = fileErrors.Count() == 0;
  if (ok) {
    for (GameObject* root : source.Roots(kept)) world.DontDestroyOnLoad(*root);
  } else {
    for (GameObject* root : source.AllRoots()) world.Destroy(*root);
  }
  world.EndBuild();
  world.SetSceneSource(previousSource);
  return ok;
}

}  // namespace engine
