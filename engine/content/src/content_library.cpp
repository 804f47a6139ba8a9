/*
 * Loads scenes, templates and assets from JSON files below the content root. Each load resolves
 * the id to a path, reads the document, builds from it and then binds references, collecting
 * faults in a FileErrors; a single counted fault fails the load and discards what was made.
 * Templates and assets are cached by id, failures included, so a faulty file is read and reported
 * once and later requests only get a failed status. Scenes are built anew on each request.
 */
#include "engine/content/content_library.h"

#include <algorithm>
#include <system_error>

#include "content_path.h"
#include "engine/core/world.h"
#include "json_field_reader.h"
#include "library_targets.h"
#include "tree_loader.h"

namespace engine {
namespace {

std::string_view FolderOf(ContentKind kind) {
  switch (kind) {
    case ContentKind::Scene: return "scenes";
    case ContentKind::Template: return "templates";
    case ContentKind::Asset: break;
  }
  return "assets";
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code ignored;  // unreadable reads as absent
  return std::filesystem::is_regular_file(path, ignored);
}

// build.json: {"scenes": ["Splash", "Mainmenu", ...]}.
struct BuildRecord {
  std::vector<std::string> scenes;
  void VisitFields(FieldVisitor& v) { Visit(v, "scenes", scenes); }
};

// An asset file: {"type": "LevelData", "fields": {...}}.
struct AssetRecord {
  std::string type;
  void VisitFields(FieldVisitor& v) { Visit(v, "type", type); }
};

}  // namespace

// A missing or faulty build.json does not stop construction: its faults are kept in
// buildOrderErrors.
ContentLibrary::ContentLibrary(std::filesystem::path contentRoot) : root(std::move(contentRoot)) { ReadBuildOrder(); }

ContentLibrary::~ContentLibrary() = default;

std::filesystem::path ContentLibrary::RelativePath(ContentKind kind, std::string_view id) {
  // Ids may contain folders: the scene "levels/One" gives "scenes/levels/One.json".
  return std::string(FolderOf(kind)) + "/" + std::string(id) + ".json";
}

std::string ContentLibrary::DisplayPath(const std::filesystem::path& relative) const {
  return (root / relative).generic_string();
}

ContentPath ContentLibrary::Locate(ContentKind kind, std::string_view id) const {
  if (id.empty()) return {Status::Failed("the id is empty"), std::nullopt};
  // Joined below the folder, "/etc/hosts" would read as relative: refuse it here.
  if (std::filesystem::path(std::string(id)).has_root_path())
    return {Status::Failed("'" + std::string(id) + "' is absolute"), std::nullopt};
  return ResolveContentPath(root, RelativePath(kind, id).generic_string());
}

bool ContentLibrary::HasScene(std::string_view name) const {
  // A refused name reads as an absent scene; the reason is dropped here, while BuildScene reports
  // it.
  ContentPath file = Locate(ContentKind::Scene, name);
  return file.Ok() && IsFile(*file.value);
}

void ContentLibrary::ReadBuildOrder() {
  FileErrors errors(DisplayPath("build.json"), buildOrderErrors);
  // Each early return below leaves the build order empty.
  ContentPath file = ResolveContentPath(root, "build.json");
  if (!file.Ok()) return errors.Add("", file.status.detail);
  if (!IsFile(*file.value)) return errors.Add("", "missing: it lists the scenes in build order");
  Json document;
  if (!ReadJsonFile(*file.value, document, errors)) return;
  BuildRecord record;
  ReadValues(record, document, "", errors);
  if (document.is_object() && !document.contains("scenes"))
    errors.Add("/scenes", "missing: the scene names in build order");
  // Checks that every listed scene has a file without opening it; a bad third name is reported at
  // "/scenes/2".
  for (size_t i = 0; i < record.scenes.size(); ++i) {
    const std::string& name = record.scenes[i];
    ContentPath scene = Locate(ContentKind::Scene, name);
    if (!scene.Ok()) {
      errors.Add(PointerTo("/scenes", i), "scene name '" + name + "' is refused: " + scene.status.detail);
    } else if (!IsFile(*scene.value)) {
      errors.Add(PointerTo("/scenes", i), "no scene '" + name + "' (" +
                                              DisplayPath(RelativePath(ContentKind::Scene, name)) + " does not exist)");
    }
  }
  // Kept whole even with faults, so build indices stay those of the file.
  buildOrder = std::move(record.scenes);
}

std::vector<std::string> ContentLibrary::List(ContentKind kind, ContentErrors& errors) const {
  std::vector<std::string> ids;
  const std::filesystem::path folder = root / FolderOf(kind);
  std::error_code error;
  // A content root without this folder is valid and lists nothing, with no fault.
  if (!std::filesystem::is_directory(folder, error)) return ids;
  // The error_code overloads do not throw on file system errors. An error ends the walk, is
  // reported below, and the ids found so far are still returned.
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() != ".json") continue;
    const std::string relative = it->path().lexically_relative(root).generic_string();
    // A file found in the folder may still be a symbolic link out of the root; it is reported
    // instead of listed.
    ContentPath file = ResolveContentPath(root, relative);
    if (!file.Ok()) {
      errors.push_back({DisplayPath(relative), "", file.status.detail});
      continue;
    }
    if (!IsFile(*file.value)) continue;
    const size_t prefix = FolderOf(kind).size() + 1;
    // For "scenes/levels/One.json", 22 characters long, the prefix is 7, so 22 - 7 - 5 = 10
    // characters remain: "levels/One".
    ids.push_back(relative.substr(prefix, relative.size() - prefix - 5));  // without "<folder>/" and ".json"
  }
  if (error) errors.push_back({DisplayPath(FolderOf(kind)), "", "cannot be listed: " + error.message()});
  // Directory iteration has no defined order; sorting makes the result the same on each run.
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool ContentLibrary::BuildScene(std::string_view name, Scene& scene, World& world, ContentErrors& errors) {
  FileErrors fileErrors(DisplayPath(RelativePath(ContentKind::Scene, name)), errors);
  ContentPath file = Locate(ContentKind::Scene, name);
  if (!file.Ok()) {
    fileErrors.Add("", "scene name '" + std::string(name) + "' is refused: " + file.status.detail);
    return false;
  }
  if (!IsFile(*file.value)) {
    fileErrors.Add("", "no such scene file");
    return false;
  }
  if (&scene != world.GetActiveScene()) {
    fileErrors.Add("", "scene '" + scene.name + "' must be the active scene while it builds");
    return false;
  }
  Json document;
  if (!ReadJsonFile(*file.value, document, fileErrors)) return false;

  // {"objects": [...]}
  JsonFieldReader reader(document, "", JsonFieldReader::Pass::Values, fileErrors);
  reader.Claim("objects");
  reader.Finish();
  TreeLoader loader(*this, world, &scene, fileErrors);
  auto objects = document.is_object() ? document.find("objects") : document.end();
  if (objects == document.end() || !objects->is_array()) {
    // An absent list is quoted in the message as JSON null, a wrong one as the value found.
    if (document.is_object()) {
      fileErrors.Expected("/objects", "a list of objects", objects != document.end() ? *objects : Json());
    }
  } else {
    for (size_t i = 0; i < objects->size(); ++i) loader.Load((*objects)[i], PointerTo("/objects", i));
  }
  // Runs after all objects are loaded, so a reference may name an object that comes later in the
  // file.
  loader.BindReferences();

  if (fileErrors.Count() == 0) return true;
  // One fault fails the whole scene, so the roots made so far are destroyed rather than left half
  // loaded.
  for (GameObject* made : loader.Roots()) world.Destroy(*made);
  return false;
}

Loaded<GameObject> ContentLibrary::LoadTemplate(std::string_view id, World& world, ContentErrors& errors) {
  const std::string display = DisplayPath(RelativePath(ContentKind::Template, id));
  if (auto it = templates.find(id); it != templates.end()) {
    const TemplateEntry& known = it->second;
    // Tested before the world: a template that failed in one world is not tried again in another.
    if (known.failed)
      return {Status::Failed("template '" + std::string(id) + "' has faults (" + display + ")"), nullptr};
    // A root in another world, or one that is gone, is loaded again.
    if (known.world == &world && Object::IsAlive(known.rootId)) return {{}, known.root};
  }
  ContentPath file = Locate(ContentKind::Template, id);
  // A refused id or missing file is not cached and adds nothing to `errors`; the reason is only in
  // the returned status, and a file created later will be found.
  if (!file.Ok())
    return {Status::Failed("template id '" + std::string(id) + "' is refused: " + file.status.detail), nullptr};
  if (!IsFile(*file.value))
    return {Status::Failed("no template '" + std::string(id) + "' (" + display + " does not exist)"), nullptr};

  // Listed before its references are bound, so the template may name itself.
  TemplateEntry& entry = templates[std::string(id)];
  // Clears a stale root. The entry remembers one world at a time, so loading for a second world
  // replaces the first one's root. `entry` is used until the end, so the map must keep references
  // valid if binding adds other templates.
  entry = {};
  FileErrors fileErrors(display, errors);
  Json document;
  GameObject* made = nullptr;
  if (ReadJsonFile(*file.value, document, fileErrors)) {
    // No scene is passed, so the loaded tree belongs to none; content_dump.cpp relies on that to
    // recognise template objects.
    TreeLoader loader(*this, world, nullptr, fileErrors);
    made = loader.Load(document, "");
    if (made != nullptr) {
      // The id is kept beside the pointer so that later calls can tell whether the root still
      // exists without touching it.
      entry = {&world, made, made->Id(), false};
      loader.BindReferences();
    }
  }
  if (made != nullptr && fileErrors.Count() == 0) return {{}, made};
  // The root goes before the entry is marked failed, which also clears the pointer to it.
  if (made != nullptr) world.Destroy(*made);
  entry = {nullptr, nullptr, {}, true};
  return {Status::Failed("template '" + std::string(id) + "' has faults (" + display + ")"), nullptr};
}

Loaded<Asset> ContentLibrary::LoadAsset(std::string_view id, World& world, ContentErrors& errors) {
  const std::string display = DisplayPath(RelativePath(ContentKind::Asset, id));
  if (auto it = assets.find(id); it != assets.end()) {
    if (it->second.failed)
      return {Status::Failed("asset '" + std::string(id) + "' has faults (" + display + ")"), nullptr};
    // The entry owns the asset and hands the same instance to every caller; unlike a template
    // root, it is not tied to a world.
    return {{}, it->second.asset.get()};
  }
  ContentPath file = Locate(ContentKind::Asset, id);
  if (!file.Ok())
    return {Status::Failed("asset id '" + std::string(id) + "' is refused: " + file.status.detail), nullptr};
  if (!IsFile(*file.value))
    return {Status::Failed("no asset '" + std::string(id) + "' (" + display + " does not exist)"), nullptr};

  AssetEntry& entry = assets[std::string(id)];
  FileErrors fileErrors(display, errors);
  Json document;
  if (ReadJsonFile(*file.value, document, fileErrors)) {
    AssetRecord record;
    // "fields" is passed by name because it is read further down, once the type is known.
    ReadValues(record, document, "", fileErrors, {"fields"});
    const AssetTypeInfo* type = nullptr;
    if (document.is_object() && !document.contains("type")) {
      fileErrors.Add("/type", "missing: the name of an asset type");
    } else if (!record.type.empty() && (type = AssetTypeRegistry::Global().Find(record.type)) == nullptr) {
      fileErrors.Add("/type", "unknown asset type '" + record.type + "'");
    }
    if (type != nullptr) {
      // Listed before its references are bound, so assets may name each other.
      entry.asset = type->create();
      entry.asset->id = std::string(id);
      entry.asset->name = entry.asset->id;
      // Without "fields" the asset keeps its defaults, and CheckFields below still judges them.
      if (auto fields = document.find("fields"); fields != document.end()) {
        ReadValues(*entry.asset, *fields, "/fields", fileErrors);
        // A second visit over the same fields binds the references, after the plain values are in
        // place.
        LibraryTargets targets(*this, world, errors);
        JsonFieldReader references(*fields, "/fields", JsonFieldReader::Pass::References, fileErrors, &targets);
        entry.asset->VisitFields(references);
      }
      std::vector<AssetFieldFault> faults;
      // Runs after both passes, so it sees the final fields. Its pointers are relative to them:
      // "/count" is reported at "/fields/count".
      entry.asset->CheckFields(faults);
      for (AssetFieldFault& fault : faults) fileErrors.Add("/fields" + fault.pointer, std::move(fault.message));
    }
  }
  if (entry.asset != nullptr && fileErrors.Count() == 0) return {{}, entry.asset.get()};
  entry = {nullptr, true};
  return {Status::Failed("asset '" + std::string(id) + "' has faults (" + display + ")"), nullptr};
}

std::string_view ContentLibrary::TemplateId(const GameObject& templateRoot) const {
  for (const auto& [id, entry] : templates) {
    // The liveness test matters because a new object can reuse the address of a destroyed root and
    // would otherwise get its id. The returned view points at the map's key, so it lasts no longer
    // than the entry.
    if (entry.root == &templateRoot && !entry.failed && Object::IsAlive(entry.rootId)) return id;
  }
  return {};
}

}  // namespace engine
