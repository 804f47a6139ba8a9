/*
 * Settles which folder the content is read from. An override is either accepted or reported as an
 * error, with no fallback to the search; without one, the parents of the executable's folder are
 * tried before those of the current folder. File system queries take an error_code, so a folder
 * that cannot be read counts as no match instead of throwing.
 */
#include "app/content_root.h"

#include <system_error>

namespace app {
namespace {

// The first "<dir>/content" with a build.json, walking up from `start`; empty if none.
std::filesystem::path SearchUp(const std::filesystem::path& start) {
  std::error_code ec;
  for (std::filesystem::path dir = start; !dir.empty(); dir = dir.parent_path()) {
    std::filesystem::path candidate = dir / "content";
    if (std::filesystem::is_regular_file(candidate / "build.json", ec)) return candidate;
    // The parent of "/" is "/" itself, so without this the loop would never end. It comes after
    // the test, so the root folder is searched too.
    if (dir == dir.parent_path()) break;
  }
  return {};
}

}  // namespace

ContentRoot FindContentRoot(std::string_view overrideDir, const std::filesystem::path& executableDir,
                            const std::filesystem::path& currentDir) {
  std::error_code ec;
  if (!overrideDir.empty()) {
    std::filesystem::path dir(overrideDir);
    if (!std::filesystem::is_directory(dir, ec)) {
      const bool exists = std::filesystem::exists(dir, ec);
      return {{}, "the content folder " + dir.string() + (exists ? " is not a folder" : " does not exist")};
    }
    return {dir, {}};
  }
  for (const std::filesystem::path& start : {executableDir, currentDir}) {
    if (start.empty()) continue;
    // Made absolute first, because a relative "build" would run out of parents after one step.
    if (std::filesystem::path found = SearchUp(std::filesystem::absolute(start, ec)); !found.empty()) {
      return {found, {}};
    }
  }
  return {{},
          "no content folder found (looked for content/build.json above " + executableDir.string() + " and " +
              currentDir.string() + "); pass --content DIR"};
}

std::filesystem::path ExecutableDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // A successful call clears `ec`, so the return below sees the outcome of the last way tried.
  // With no `argv0` the error stays, and the result is an empty path, which FindContentRoot skips.
  if (ec && argv0 != nullptr) self = std::filesystem::absolute(argv0, ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

}  // namespace app
