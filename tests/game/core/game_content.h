#pragma once
// The game's own content folder, found from this file so tests and benchmarks run from any folder.
#include <filesystem>

namespace testing_support {

inline std::filesystem::path GameContentRoot() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "content";
}

}  // namespace testing_support
