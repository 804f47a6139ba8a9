/*
 * Reading goes through a stream that yields nothing when the file cannot be opened, so a missing
 * file looks like an empty one.
 */
#include "tests/support/files.h"

#include <fstream>
#include <iterator>

namespace testing_support {

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  // A final line end adds no empty line: "a\nb\n" gives two lines, "a\n\nb" three.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void WriteText(const std::filesystem::path& file, std::string_view text) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace testing_support
