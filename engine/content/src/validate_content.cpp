#include "engine/content/validate_content.h"

#include <system_error>

#include "engine/content/content_library.h"
#include "engine/core/world.h"

namespace engine {

ContentErrors ValidateContent(const std::filesystem::path& root) {
  std::error_code error;
  if (!std::filesystem::is_directory(root, error)) return {{root.generic_string(), "", "is not a content folder"}};
  ContentLibrary library(root);
  ContentErrors errors = library.BuildOrderErrors();
  // A build left open: nothing made here wakes, so no game code runs while files are checked.
  World scratch;
  scratch.BeginBuild();
  // Templates and assets first, so each file's faults are listed under it before the scenes
  // that use it. A broken one is read once.
  for (const std::string& id : library.List(ContentKind::Template, errors)) library.LoadTemplate(id, scratch, errors);
  for (const std::string& id : library.List(ContentKind::Asset, errors)) library.LoadAsset(id, scratch, errors);
  for (const std::string& name : library.List(ContentKind::Scene, errors)) {
    library.BuildScene(name, *scratch.GetActiveScene(), scratch, errors);
  }
  return errors;
}

}  // namespace engine
