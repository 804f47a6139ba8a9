#pragma once
// A fresh folder for a test's files, removed with its contents when the object dies.
#include <filesystem>
#include <string_view>

namespace engine {

class TempDir {
public:
  TempDir();  // aborts with a message when no folder can be made: the machine is unfit for tests
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path; }
  std::filesystem::path operator/(std::string_view name) const { return path / name; }

private:
  std::filesystem::path path;
};

}  // namespace engine
