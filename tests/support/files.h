#pragma once
// Reading and writing whole files in tests, bytes as they are.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The file's bytes; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);
// The file's lines without their line ends; none when it cannot be read.
std::vector<std::string> ReadLines(const std::filesystem::path& file);
// Replaces the file's contents by `text`, making its folders.
void WriteText(const std::filesystem::path& file, std::string_view text);

}  // namespace testing_support
