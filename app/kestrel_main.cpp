/*
 * Runs one command from start to finish: parse the arguments, find the content root, register the
 * game's types, then dispatch. Each stage can end the run with its own exit status. Results go to
 * one stream and start-up errors to the other, both supplied by the caller.
 */
#include "app/kestrel_main.h"

#include "app/command_line.h"
#include "app/content_root.h"
#include "app/sim_run.h"
#include "engine/content/validate_content.h"
#include "game/game_content_rules.h"
#include "game/game_types.h"

namespace app {
namespace {

// Prints every fault, but only errors decide the status: content with warnings alone still returns
// 0.
int RunValidate(const std::filesystem::path& root, std::ostream& out) {
  const engine::ContentErrors faults = engine::ValidateContent(root, game::GameContentRules());
  size_t warnings = 0;
  for (const engine::ContentError& e : faults) {
    out << e.ToString() << '\n';
    if (e.warning) ++warnings;
  }
  // With 5 faults of which 2 are warnings, this gives 3 errors, the suffix " (2 warnings)" and
  // status 1.
  const size_t errors = faults.size() - warnings;
  const std::string warned =
      warnings == 0 ? "" : " (" + std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings") + ")";
  if (errors == 0) {
    out << "content at " << root.string() << " is sound" << warned << '\n';
    return 0;
  }
  out << errors << (errors == 1 ? " error" : " errors") << " in the content at " << root.string() << warned << '\n';
  return 1;
}

}  // namespace

int RunKestrel(int argc, const char* const* argv, std::ostream& out, std::ostream& err, PlayFunction play) {
  ParsedCommandLine parsed = ParseCommandLine(argc, argv, out, err);
  // With no command to run, the parser has already settled the exit status.
  if (!parsed.commandLine) return parsed.exitStatus;
  const CommandLine& c = *parsed.commandLine;

  // validate's DIR names the root outright, like --content.
  const std::string& contentDir =
      c.command == Command::Validate && !c.validateDir.empty() ? c.validateDir : c.contentDir;
  ContentRoot root =
      FindContentRoot(contentDir, ExecutableDir(argc > 0 ? argv[0] : nullptr), std::filesystem::current_path());
  if (!root.error.empty()) {
    err << "kestrel: " << root.error << '\n';
    // A directory that was given but fails counts as a wrong argument, 2; a failed search without
    // one is a failed run, 1.
    return contentDir.empty() ? 1 : 2;
  }

  // Content files name the game's component types, for every command.
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  switch (c.command) {
    case Command::Validate: return RunValidate(root.path, out);
    case Command::Sim: return RunSim(c.sim, {root.path, c.dataDir, /*playerRun=*/false}, out, err);
    case Command::Play:
      if (play == nullptr) {
        err << "kestrel: this build has no window to play in; kestrel sim runs the game headless\n";
        return 1;
      }
      return play(c.play, {root.path, c.dataDir, /*playerRun=*/true}, out, err);
  }
  // Reached only by a command value that the switch does not list.
  return 1;
}

}  // namespace app
