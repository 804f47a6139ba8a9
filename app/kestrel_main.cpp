#include "app/kestrel_main.h"

#include "app/command_line.h"
#include "app/content_root.h"
#include "app/sim_run.h"
#include "engine/content/validate_content.h"
#include "game/game_types.h"

namespace app {
namespace {

int RunValidate(const std::filesystem::path& root, std::ostream& out) {
  engine::ContentErrors errors = engine::ValidateContent(root);
  for (const engine::ContentError& e : errors) out << e.ToString() << '\n';
  if (errors.empty()) {
    out << "content at " << root.string() << " is sound\n";
    return 0;
  }
  out << errors.size() << (errors.size() == 1 ? " error" : " errors") << " in the content at " << root.string() << '\n';
  return 1;
}

}  // namespace

int RunKestrel(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  ParsedCommandLine parsed = ParseCommandLine(argc, argv, out, err);
  if (!parsed.commandLine) return parsed.exitStatus;
  const CommandLine& c = *parsed.commandLine;

  // validate's DIR names the root outright, like --content.
  const std::string& contentDir =
      c.command == Command::Validate && !c.validateDir.empty() ? c.validateDir : c.contentDir;
  ContentRoot root =
      FindContentRoot(contentDir, ExecutableDir(argc > 0 ? argv[0] : nullptr), std::filesystem::current_path());
  if (!root.error.empty()) {
    err << "kestrel: " << root.error << '\n';
    return contentDir.empty() ? 1 : 2;
  }

  // Content files name the game's component types, for every command.
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  switch (c.command) {
    case Command::Validate: return RunValidate(root.path, out);
    case Command::Sim: return RunSim(c.sim, {root.path, c.dataDir, /*playerRun=*/false}, out, err);
    case Command::Play: {
      err << "kestrel: the game window is not built yet; running the Drone level headless instead "
             "(kestrel sim --level Drone:0 --summary)\n";
      SimOptions drone;
      drone.level = LevelChoice{game::Modes::Drone, 0};
      drone.summary = true;
      return RunSim(drone, {root.path, c.dataDir, /*playerRun=*/true}, out, err);
    }
  }
  return 1;
}

}  // namespace app
