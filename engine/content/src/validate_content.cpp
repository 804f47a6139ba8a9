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

// Runs the rules over a file that loaded without faults into `made`, its root objects in order
// (one template root, or a scene's roots).
void CheckRules(std::span<const ContentRule> rules, const ContentLibrary& library, ContentKind kind,
                const std::string& id, const std::vector<GameObject*>& made, ContentErrors& errors) {
  if (rules.empty()) return;
  const std::filesystem::path relative = ContentLibrary::RelativePath(kind, id);
  const std::string display = library.DisplayPath(relative);
  FileErrors fileErrors(display, errors);
  // Read again: loading keeps no document, and it just read this one cleanly.
  const ContentPath file = ResolveContentPath(library.Root(), relative.generic_string());
  Json document;
  if (!file.Ok() || !ReadJsonFile(*file.value, document, fileErrors)) return;
  if (kind == ContentKind::Template) {
    if (made.size() == 1) CheckAuthoredObject(rules, display, document, "", *made[0], errors);
    return;
  }
  const auto records = document.find("objects");
  if (records == document.end() || !records->is_array() || records->size() != made.size()) return;
  for (size_t i = 0; i < made.size(); ++i) {
    CheckAuthoredObject(rules, display, (*records)[i], PointerTo("/objects", i), *made[i], errors);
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
  // Templates and assets first, so each file's faults are listed under it before the scenes
  // that use it. A broken one is read once.
  for (const std::string& id : library.List(ContentKind::Template, errors)) {
    if (GameObject* made = library.LoadTemplate(id, scratch, errors).value) {
      CheckRules(rules, library, ContentKind::Template, id, {made}, errors);
    }
  }
  for (const std::string& id : library.List(ContentKind::Asset, errors)) library.LoadAsset(id, scratch, errors);
  Scene& scene = *scratch.GetActiveScene();
  for (const std::string& name : library.List(ContentKind::Scene, errors)) {
    const size_t before = scene.RootObjects().size();
    if (library.BuildScene(name, scene, scratch, errors)) {
      const auto& roots = scene.RootObjects();
      CheckRules(rules, library, ContentKind::Scene, name, {roots.begin() + static_cast<long>(before), roots.end()},
                 errors);
    }
  }
  return errors;
}

}  // namespace engine
