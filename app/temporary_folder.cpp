/*
 * Makes the folder with mkdtemp and ties its removal to the life of the returned object.
 */
#include "app/temporary_folder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace app {

std::unique_ptr<TemporaryFolder> TemporaryFolder::Create(std::string& error) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "kestrel-sim-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so `pattern` then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a temporary folder in " + base.string() + ": " + std::generic_category().message(errno);
    return nullptr;
  }
  return std::unique_ptr<TemporaryFolder>(new TemporaryFolder(pattern));
}

TemporaryFolder::~TemporaryFolder() {
  // Taking the error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

}  // namespace app
