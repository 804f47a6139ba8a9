#pragma once
// The checkout the tests were built from, so tests and benchmarks find checked-in files from any folder.
#include <filesystem>

namespace testing_support {

std::filesystem::path SourceTree();

}  // namespace testing_support
