#pragma once
// Paths inside a content root. Names found in files and on the command line never reach a file
// outside it.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct ContentPath {
  std::filesystem::path path;  // root / relative, when allowed
  std::string error;           // why the path is refused; empty when allowed
  bool ok() const { return error.empty(); }
};

// `relative` (with "/" separators) below `root`. Refuses empty and absolute paths, ".." parts,
// and paths that reach outside the root through a symbolic link. The file need not exist.
ContentPath ResolveContentPath(const std::filesystem::path& root, std::string_view relative);

}  // namespace engine
