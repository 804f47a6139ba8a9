#pragma once
// A content root on disk: the build order (build.json), scenes (scenes/<name>.json), templates
// (templates/<id>.json) and asset records (assets/<id>.json). Templates are loaded into a world
// on first use and kept there as template objects; assets are loaded once and owned here, so the
// templates an asset names are those of the world it was first loaded for: a library serves one
// world at a time.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/status.h"
#include "engine/content/asset.h"
#include "engine/content/content_error.h"

namespace engine {

class GameObject;
class Scene;
class World;

enum class ContentKind { Scene, Template, Asset };

// A template or asset that was asked for by id: the target, or a failed status whose detail
// says why there is none ("no template 'Tank' (content/templates/Tank.json does not exist)").
template <class T>
using Loaded = Result<T*>;

class ContentLibrary {
public:
  // Reads build.json at once; its faults are kept in BuildOrderErrors().
  explicit ContentLibrary(std::filesystem::path root);
  ~ContentLibrary();
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  const std::filesystem::path& Root() const { return root; }
  // Scene names in build order; empty when build.json is missing or bad.
  const std::vector<std::string>& BuildOrder() const { return buildOrder; }
  const ContentErrors& BuildOrderErrors() const { return buildOrderErrors; }

  // Ids of the files of one kind, sorted; files that may not be read (links out of the root)
  // are left out and reported in `errors`.
  std::vector<std::string> List(ContentKind kind, ContentErrors& errors) const;
  bool HasScene(std::string_view name) const;

  // Creates the objects of scene `name` in `scene`, which must be the world's active scene (as it
  // is while the world builds one, inside World::BeginBuild/EndBuild). On any fault the objects made are destroyed and
  // false is returned; every fault, those of the templates and assets it uses included, is added to `errors`.
  bool BuildScene(std::string_view name, Scene& scene, World& world, ContentErrors& errors);
  // The template root of `id` in `world`, loaded on first use. Faults inside the template's
  // file go to `errors` (once: a broken template stays broken).
  Loaded<GameObject> LoadTemplate(std::string_view id, World& world, ContentErrors& errors);
  // The asset `id`, loaded on first use and owned by the library. Templates it names are loaded
  // into `world`.
  Loaded<Asset> LoadAsset(std::string_view id, World& world, ContentErrors& errors);

  // The id of a template root this library loaded, or empty; used by dumps.
  std::string_view TemplateId(const GameObject& root) const;

  // The file of the scene, template or asset `id` ("scenes/Gameplay.json"), below the root.
  static std::filesystem::path RelativePath(ContentKind kind, std::string_view id);
  // root / relative as shown in messages.
  std::string DisplayPath(const std::filesystem::path& relative) const;

private:
  struct TemplateEntry {
    World* world = nullptr;  // the world the root lives in
    GameObject* root = nullptr;
    ObjectId rootId;
    bool failed = false;  // the file has faults: it is not read again
  };
  struct AssetEntry {
    std::unique_ptr<Asset> asset;
    bool failed = false;
  };
  // The file of `id`, or why it may not be read.
  Result<std::filesystem::path> Locate(ContentKind kind, std::string_view id) const;
  void ReadBuildOrder();

  std::filesystem::path root;
  std::vector<std::string> buildOrder;
  ContentErrors buildOrderErrors;
  std::map<std::string, TemplateEntry, std::less<>> templates;
  std::map<std::string, AssetEntry, std::less<>> assets;
};

}  // namespace engine
