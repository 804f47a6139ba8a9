#pragma once
// A fresh folder under the system's temporary folder, removed with its contents when the object
// dies. Headless runs keep their preferences there so they never touch the player's data.
#include <filesystem>
#include <memory>
#include <string>

namespace app {

class TemporaryFolder {
public:
  // A new folder "kestrel-sim-XXXXXX"; null with `error` set when none can be made.
  static std::unique_ptr<TemporaryFolder> Create(std::string& error);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path; }

private:
  explicit TemporaryFolder(std::filesystem::path folder) : path(std::move(folder)) {}
  std::filesystem::path path;
};

}  // namespace app
