#include "app/command_line.h"

#include <charconv>
#include <limits>

#include <CLI/CLI.hpp>

namespace app {
namespace {

constexpr const char* kUsage =
    "usage: kestrel [play [--autoplay] | sim [--level MODE:INDEX | --start SCENE] [--seconds S] [--seed N]\n"
    "               [--script FILE] [--events FILE] [--dump-at T:FILE]... [--summary] [--autoplay] | validate [DIR]]\n"
    "               [--data-dir DIR] [--content DIR]    (kestrel --help for more)\n";

int UsageError(std::ostream& err, std::string_view what) {
  err << "kestrel: " << what << '\n' << kUsage;
  return 2;
}

// The whole of `text` as a T, in decimal: no sign for unsigned types, no octal or hex, nothing
// past the range (no saturation), nothing after the number.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// kMaxGameSeconds as said in messages.
constexpr const char* kGameTimeRange = "from 0 to 2592000 (30 days)";

// A game time in seconds from 0 to kMaxGameSeconds (NaN and infinities are refused).
bool ParseGameTime(std::string_view text, double& value) {
  return ParseWhole(text, value) && value >= 0.0 && value <= kMaxGameSeconds;
}

}  // namespace

std::optional<LevelChoice> ParseLevelChoice(std::string_view text, std::string& error) {
  size_t colon = text.find(':');
  std::string_view modeName = text.substr(0, colon);
  std::optional<game::Modes> mode = game::ModeFromName(modeName);
  int index = -1;
  if (colon == std::string_view::npos || !mode || !ParseWhole(text.substr(colon + 1), index) || index < 0) {
    error = "--level " + std::string(text) +
            ": expected MODE:INDEX with MODE one of Story, Tank, Artillery, Drone, Truck and INDEX a level "
            "number from 0 (e.g. Drone:0)";
    return std::nullopt;
  }
  return LevelChoice{*mode, index};
}

std::optional<DumpRequest> ParseDumpRequest(std::string_view text, std::string& error) {
  size_t colon = text.find(':');
  double time = -1.0;
  if (colon == std::string_view::npos || colon + 1 == text.size() || !ParseGameTime(text.substr(0, colon), time)) {
    error = "--dump-at " + std::string(text) + ": expected T:FILE with T a game time in seconds " + kGameTimeRange +
            " (e.g. 2.5:state.json)";
    return std::nullopt;
  }
  return DumpRequest{time, std::filesystem::path(text.substr(colon + 1))};
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CommandLine c;
  std::string level;
  std::string seconds;
  std::string seed;
  std::vector<std::string> dumps;

  CLI::App cli("Kestrel: top-down drone, gunship, tank and truck missions.", "kestrel");
  cli.require_subcommand(0, 1);
  cli.fallthrough();  // the options below may follow the subcommand
  cli.add_option("--data-dir", c.dataDir,
                 "Folder of the preferences database and the analytics log (default: $XDG_DATA_HOME/kestrel; "
                 "sim: a fresh temporary folder)")
      ->type_name("DIR");
  cli.add_option("--content", c.contentDir,
                 "Content root (default: the content/ folder found above the executable or the current folder)")
      ->type_name("DIR");

  CLI::App* play = cli.add_subcommand("play", "Play the game from the splash screen (the default)");
  play->add_flag("--autoplay", c.sim.autoplay, "Let the autoplayer play the level, to watch it");

  CLI::App* sim = cli.add_subcommand("sim", "Run the game headless, deterministically for a seed and a script");
  CLI::Option* levelOption =
      sim->add_option("--level", level, "Start level INDEX (from 0) of MODE in Gameplay, e.g. Drone:0")
          ->type_name("MODE:INDEX");
  CLI::Option* startOption =
      sim->add_option("--start", c.sim.startScene, "Start in this scene")->type_name("SCENE")->capture_default_str();
  levelOption->excludes(startOption);
  // Numbers are read below, whole and in decimal, so each fault names the option and its range.
  CLI::Option* secondsOption = sim->add_option("--seconds", seconds, "Game time to run [s], at most 30 days")
                                   ->type_name("S")
                                   ->default_str(std::to_string(static_cast<int>(c.sim.seconds)));
  CLI::Option* seedOption = sim->add_option("--seed", seed, "Seed of the game's random numbers (decimal)")
                                ->type_name("N")
                                ->default_str(std::to_string(c.sim.seed));
  sim->add_option("--script", c.sim.script, "JSON lines of timed inputs (docs/sim.md)")->type_name("FILE");
  sim->add_option("--events", c.sim.events, "Write the event log (JSON lines) to FILE")->type_name("FILE");
  sim->add_option("--dump-at", dumps, "At game time T write the scene state to FILE (repeatable)")
      ->type_name("T:FILE")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  sim->add_flag("--summary", c.sim.summary, "Print a short account of the run at the end");
  sim->add_flag("--autoplay", c.sim.autoplay,
                "Let the autoplayer play the level through the player's inputs (docs/sim.md)");

  CLI::App* validate = cli.add_subcommand("validate", "Check every content file; exit 0 only if all are sound");
  validate->add_option("DIR", c.validateDir, "Content root to check (default: the content root)")->type_name("DIR");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return {std::nullopt, cli.exit(e, out, err)};  // --help
    return {std::nullopt, UsageError(err, e.what())};
  }

  if (sim->parsed()) {
    c.command = Command::Sim;
  } else if (validate->parsed()) {
    c.command = Command::Validate;
  }
  if (secondsOption->count() > 0 && !ParseGameTime(seconds, c.sim.seconds)) {
    return {std::nullopt,
            UsageError(err, "--seconds " + seconds + ": expected a game time in seconds " + kGameTimeRange)};
  }
  if (seedOption->count() > 0 && !ParseWhole(seed, c.sim.seed)) {
    return {std::nullopt, UsageError(err, "--seed " + seed + ": expected a whole number from 0 to " +
                                              std::to_string(std::numeric_limits<uint64_t>::max()) + " in decimal")};
  }
  std::string error;
  if (levelOption->count() > 0) {
    c.sim.level = ParseLevelChoice(level, error);
    if (!c.sim.level) return {std::nullopt, UsageError(err, error)};
  }
  for (const std::string& d : dumps) {
    std::optional<DumpRequest> dump = ParseDumpRequest(d, error);
    if (!dump) return {std::nullopt, UsageError(err, error)};
    c.sim.dumps.push_back(std::move(*dump));
  }
  return {std::move(c), 0};
}

}  // namespace app
