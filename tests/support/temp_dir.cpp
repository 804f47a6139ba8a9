/*
 * Makes a uniquely named folder under the system's temp directory and removes the whole tree when
 * the object dies.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

TempDir::TempDir() {
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "kestrel-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so the pattern then holds the real folder name.
  if (error || mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "cannot make a temp folder %s: %s\n", pattern.c_str(), std::strerror(errno));
    std::abort();
  }
  path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;  // a leftover temp folder is harmless
  std::filesystem::remove_all(path, ignored);
}

}  // namespace engine
