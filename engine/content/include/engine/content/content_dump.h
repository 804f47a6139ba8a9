#pragma once
// Live state as content files, through the components' field declarations: `kestrel sim
// --dump-at` and determinism checks hash it, and a dumped scene loads back as a scene file
// (template instances come out expanded).
#include <string>

namespace engine {

class ContentLibrary;
class Scene;
class World;

// The scene as a scene file. References name objects by path; objects in other scenes come out
// as {"scene": name, "path": path}, which no file may use. `library`, when given, names the
// templates it loaded by their ids (otherwise by their root's name).
std::string DumpScene(const Scene& scene, const ContentLibrary* library = nullptr);
// Every loaded scene in load order: {"scenes": [{"name": ..., "objects": [...]}, ...]}.
std::string DumpScenes(const World& world, const ContentLibrary* library = nullptr);

}  // namespace engine
