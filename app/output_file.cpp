/*
 * Owns at most one C stream, which Open replaces and the destructor closes.
 */
#include "app/output_file.h"

#include <cerrno>
#include <system_error>

namespace app {

OutputFile::~OutputFile() {
  if (file != nullptr) std::fclose(file);
}

bool OutputFile::Open(const std::filesystem::path& path, const char* mode, std::string_view what, std::string& error) {
  std::FILE* opened = std::fopen(path.c_str(), mode);
  if (opened == nullptr) {
    error = "cannot write " + std::string(what) + " " + path.string() + ": " + std::generic_category().message(errno);
    return false;
  }
  // Closed only once the new file is open, so a failed Open keeps the old one.
  if (file != nullptr) std::fclose(file);
  file = opened;
  return true;
}

}  // namespace app
