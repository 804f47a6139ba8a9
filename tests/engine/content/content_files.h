#pragma once
// Content roots for the tests: the checked-in fixtures, and files written into temp folders.
#include <filesystem>
#include <string_view>

#include "tests/support/files.h"
#include "tests/support/source_tree.h"

namespace content_test {

// tests/engine/content/fixtures/content.
inline std::filesystem::path FixtureRoot() {
  return testing_support::SourceTree() / "tests" / "engine" / "content" / "fixtures" / "content";
}

// Writes `text` to root/relative, making its folders.
inline void WriteContent(const std::filesystem::path& root, std::string_view relative, std::string_view text) {
  testing_support::WriteText(root / relative, text);
}

}  // namespace content_test
