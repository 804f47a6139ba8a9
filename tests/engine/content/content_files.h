#pragma once
// Content roots for the tests: the checked-in fixtures, and files written into temp folders.
#include <filesystem>
#include <fstream>
#include <string_view>

#include "tests/support/source_tree.h"

namespace content_test {

// tests/engine/content/fixtures/content.
inline std::filesystem::path FixtureRoot() {
  return testing_support::SourceTree() / "tests" / "engine" / "content" / "fixtures" / "content";
}

// Writes `text` to root/relative, making its folders.
inline void WriteContent(const std::filesystem::path& root, std::string_view relative, std::string_view text) {
  const std::filesystem::path path = root / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace content_test
