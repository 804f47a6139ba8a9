#pragma once
// Paths inside a content root. Names found in files and on the command line never reach a file
// outside it.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/status.h"

namespace engine {

// root / relative when allowed, else a failed status saying why the path is refused.
using ContentPath = Result<std::filesystem::path>;

// `relative` (with "/" separators) below `root`. Refuses empty and absolute paths, ".." parts,
// and paths that reach outside the root through a symbolic link. The file need not exist.
ContentPath ResolveContentPath(const std::filesystem::path& root, std::string_view relative);

}  // namespace engine
