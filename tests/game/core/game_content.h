#pragma once
// The game's own content folder.
#include <filesystem>

#include "tests/support/source_tree.h"

namespace testing_support {

inline std::filesystem::path GameContentRoot() { return SourceTree() / "content"; }

}  // namespace testing_support
