#pragma once
// Finds the content root of a run: the --content folder, or the repository's content/ folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace app {

struct ContentRoot {
  std::filesystem::path path;
  std::string error;  // why none was found; empty when `path` is set
};

// `overrideDir` when not empty (it must be a folder); else the first folder named "content"
// holding build.json in `executableDir` or one of its parents, then in `currentDir` or one of
// its parents.
ContentRoot FindContentRoot(std::string_view overrideDir, const std::filesystem::path& executableDir,
                            const std::filesystem::path& currentDir);

// The folder of the running executable (from /proc/self/exe, else from `argv0`).
std::filesystem::path ExecutableDir(const char* argv0);

}  // namespace app
