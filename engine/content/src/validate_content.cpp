#include "engine/content/validate_content.h"

#include <system_error>
#include <vector>

#include "authored_components.h"
#include "content_path.h"
#include "engine/content/content_library.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// A file that loaded without faults and what it made: one template root, or a scene's roots in
// order.
struct BuiltFile {
  ContentKind kind;
  std::string id;
  std::vector<GameObject*> made;
};

// Runs the rules over one built file.
void CheckRules(std::span<const ContentRule> rules, const ContentLibrary& library, const BuiltFile& built,
                const SceneRootLookup& scenes, ContentErrors& errors) {
  const std::filesystem::path relative = ContentLibrary::RelativePath(built.kind, built.id);
  const std::string display = library.DisplayPath(relative);
  FileErrors fileErrors(display, errors);
  // Read again: loading keeps no document, and it just read this one cleanly.
  const ContentPath file = ResolveContentPath(library.Root(), relative.generic_string());
  Json document;
  if (!file.Ok() || !ReadJsonFile(*file.value, document, fileErrors)) return;
  const std::vector<GameObject*>& made = built.made;
  if (built.kind == ContentKind::Template) {
    if (made.size() == 1) CheckAuthoredObject(rules, display, document, "", *made[0], scenes, errors);
    return;
  }
  const auto records = document.find("objects");
  if (records == document.end() || !records->is_array() || records->size() != made.size()) return;
  for (size_t i = 0; i < made.size(); ++i) {
    CheckAuthoredObject(rules, display, (*records)[i], PointerTo("/objects", i), *made[i], scenes, errors);
  }
}

}  // namespace

ContentErrors ValidateContent(const std::filesystem::path& root, std::span<const ContentRule> rules) {
  std::error_code error;
  if (!std::filesystem::is_directory(root, error)) return {{root.generic_string(), "", "is not a content folder"}};
  ContentLibrary library(root);
  ContentErrors errors = library.BuildOrderErrors();
  // A build left open: nothing made here wakes, so no game code runs while files are checked.
  World scratch;
  scratch.BeginBuild();
  std::vector<BuiltFile> built;
  // Templates and assets first, so each file's faults are listed under it before the scenes
  // that use it. A broken one is read once.
  for (const std::string& id : library.List(ContentKind::Template, errors)) {
    if (GameObject* made = library.LoadTemplate(id, scratch, errors).value) {
      built.push_back({ContentKind::Template, id, {made}});
    }
  }
  for (const std::string& id : library.List(ContentKind::Asset, errors)) library.LoadAsset(id, scratch, errors);
  Scene& scene = *scratch.GetActiveScene();
  for (const std::string& name : library.List(ContentKind::Scene, errors)) {
    const size_t before = scene.RootObjects().size();
    if (library.BuildScene(name, scene, scratch, errors)) {
      const auto& roots = scene.RootObjects();
      built.push_back({ContentKind::Scene, name, {roots.begin() + static_cast<long>(before), roots.end()}});
    }
  }
  if (rules.empty()) return errors;
  const SceneRootLookup scenes = [&built](std::string_view name) -> std::span<GameObject* const> {
    for (const BuiltFile& file : built) {
      if (file.kind == ContentKind::Scene && file.id == name) return file.made;
    }
    return {};
  };
  for (const BuiltFile& file : built) CheckRules(rules, library, file, scenes, errors);
  return errors;
}

}  // namespace engine
