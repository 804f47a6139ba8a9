#pragma once
// Live state as content files, through the components' field declarations: `kestrel sim
// --dump-at` and determinism checks hash it, and a dumped scene loads back as a scene file
// (template instances come out expanded).
#include <filesystem>
#include <string>

#include "engine/content/content_error.h"

namespace engine {

class ContentLibrary;
class Scene;
class World;

// The scene as a scene file. References name objects by path; objects in other scenes come out
// as {"scene": name, "path": path}, which no file may use. `library`, when given, names the
// templates it loaded by their ids (otherwise by their root's name).
std::string DumpScene(const Scene& scene, const ContentLibrary* library = nullptr);
// Every loaded scene in load order: {"scenes": [{"name": ..., "objects": [...]}, ...]}, then the
// objects kept across loads under the name "DontDestroyOnLoad" when there are any.
std::string DumpScenes(const World& world, const ContentLibrary* library = nullptr);

// Builds the scenes of a DumpScenes file into `world`: the first replaces the loaded scenes, the
// others are added in order, and the "DontDestroyOnLoad" objects are kept across loads again.
// References between the scenes ({"scene": name, "path": path}) are bound once all of them
// exist. The objects wake at the end, as a scene file's do (not while the caller holds a build
// open). On any fault, each added to `errors`, the objects made are destroyed before they wake
// (the scenes stay loaded, empty) and false is returned.
bool LoadDump(const std::filesystem::path& file, ContentLibrary& library, World& world, ContentErrors& errors);

}  // namespace engine
