// Fuzzes the content loader: each input is read as a scene, a template and an asset record of a
// content root that also holds the shipped templates and assets (so instances and references
// resolve), into a world whose objects never wake, as `kestrel validate` reads files. A scene
// that loads is dumped as well.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/base/log.h"
#include "engine/content/content_dump.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "game/game_types.h"
#include "tests/support/temp_dir.h"

namespace {

class FuzzContent {
public:
  FuzzContent() {
    engine::Log::SetStderr(false);  // faults are what inputs are made of; only crashes matter
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    for (const char* folder : {"templates", "assets"}) {
      std::filesystem::copy(std::filesystem::path(KESTREL_CONTENT_ROOT) / folder, dir / folder,
                            std::filesystem::copy_options::recursive);
    }
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "build.json") << R"({"scenes": ["Fuzz"]})";
  }

  void Write(const uint8_t* data, size_t size) const {
    for (const char* file : {"scenes/Fuzz.json", "templates/Fuzz.json", "assets/Fuzz.json"}) {
      std::ofstream(dir / file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    }
  }
  const std::filesystem::path& Root() const { return dir.Path(); }

private:
  engine::TempDir dir;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzContent content;
  content.Write(data, size);
  engine::ContentLibrary library(content.Root());
  engine::World world;
  world.BeginBuild();  // left open: nothing made wakes
  engine::ContentErrors errors;
  library.LoadTemplate("Fuzz", world, errors);
  library.LoadAsset("Fuzz", world, errors);
  if (library.BuildScene("Fuzz", *world.GetActiveScene(), world, errors)) {
    engine::DumpScene(*world.GetActiveScene(), &library);
  }
  return 0;
}
