/*
 * Turns the argument list into a checked CommandLine, or into the exit status to leave with. CLI11
 * matches subcommands and options first, while the run's numbers and the T:FILE and MODE:INDEX
 * pairs stay raw text in locals. After the parse, only the chosen subcommand's text is checked and
 * stored in its options, and the first fault ends the work with status 2. The parsers for the
 * pairs print nothing: they fill `error`, and UsageError writes it out.
 */
#include "app/command_line.h"

#include <charconv>
#include <limits>

#include <CLI/CLI.hpp>

namespace app {
namespace {

constexpr const char* kUsage =
    "usage: kestrel [play [RUN] [--record FILE] [--screenshot-at T:FILE.png]... [--render-scale SCALE]\n"
    "               | sim [RUN] | validate [DIR]] [--data-dir DIR] [--content DIR]\n"
    "       RUN: [--level MODE:INDEX | --start SCENE] [--seconds S] [--seed N] [--script FILE]\n"
    "            [--events FILE] [--dump-at T:FILE]... [--summary] [--autoplay]\n"
    "       (kestrel --help for more)\n";

// Returns the status so a caller can report and leave in one expression. CLI11's own faults and
// those found after its parse both come through here, so they read alike.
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
  // from_chars succeeds on "12abc" and stops at the 'a', so the pointer test is what refuses
  // trailing text. Empty text, a leading space and a leading '+' already fail inside from_chars.
  return ec == std::errc() && ptr == end;
}

// kMaxGameSeconds as said in messages.
constexpr const char* kGameTimeRange = "from 0 to 2592000 (30 days)";

// A game time in seconds from 0 to kMaxGameSeconds (NaN and infinities are refused).
bool ParseGameTime(std::string_view text, double& value) {
  // from_chars accepts "nan" and "inf" for a double: NaN fails both comparisons and infinity the
  // upper one. `value` may be overwritten even when the result is false, so use it only after
  // true.
  return ParseWhole(text, value) && value >= 0.0 && value <= kMaxGameSeconds;
}

}  // namespace

std::optional<LevelChoice> ParseLevelChoice(std::string_view text, std::string& error) {
  size_t colon = text.find(':');
  std::string_view modeName = text.substr(0, colon);
  std::optional<game::Modes> mode = game::ModeFromName(modeName);
  int index = -1;
  // The missing-colon test must come first: npos + 1 wraps to 0, and the whole text would be read
  // as the index. "Drone:0" splits at 5 into "Drone" and 0. "-1" parses as an int, so the sign
  // needs its own test. Whether the mode has such a level is not checked here.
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
  // The split is at the first colon, so the file name may hold more of them: "2.5:a:b" gives 2.5
  // and "a:b". An empty file name, as in "2.5:", is refused.
  if (colon == std::string_view::npos || colon + 1 == text.size() || !ParseGameTime(text.substr(0, colon), time)) {
    error = "--dump-at " + std::string(text) + ": expected T:FILE with T a game time in seconds " + kGameTimeRange +
            " (e.g. 2.5:state.json)";
    return std::nullopt;
  }
  return DumpRequest{time, std::filesystem::path(text.substr(colon + 1))};
}

std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view text, std::string& error) {
  size_t colon = text.find(':');
  double time = -1.0;
  const std::string_view file = colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
  // A size of 4 or less refuses a bare ".png", which has no name before the ending. The match is
  // case-sensitive, so "2.5:a.PNG" is refused too.
  if (colon == std::string_view::npos || file.size() <= 4 || !file.ends_with(".png") ||
      !ParseGameTime(text.substr(0, colon), time)) {
    error = "--screenshot-at " + std::string(text) + ": expected T:FILE.png with T a game time in seconds " +
            kGameTimeRange + " (e.g. 2.5:start.png)";
    return std::nullopt;
  }
  return ScreenshotRequest{time, std::filesystem::path(file)};
}

namespace {

// The options sim and play share, as written; ReadRunOptions checks them into SimOptions.
struct RunArgs {
  // CLI11 writes into these strings during the parse, so the struct has to stay in place until the
  // parse is over.
  std::string level;
  std::string seconds;
  std::string seed;
  std::vector<std::string> dumps;
  // The option handles tell an option that was given from one left out, so the defaults can stay
  // in SimOptions.
  CLI::Option* levelOption = nullptr;
  CLI::Option* secondsOption = nullptr;
  CLI::Option* seedOption = nullptr;
};

// CLI11 keeps references to `o` and `a`, so both must outlive the parse. `secondsDefault` is only
// the text shown in the help; the default that counts is already in `o.seconds`.
void AddRunOptions(CLI::App* sub, SimOptions& o, RunArgs& a, std::string_view secondsDefault) {
  a.levelOption = sub->add_option("--level", a.level, "Start level INDEX (from 0) of MODE in Gameplay, e.g. Drone:0")
                      ->type_name("MODE:INDEX");
  CLI::Option* startOption =
      sub->add_option("--start", o.startScene, "Start in this scene")->type_name("SCENE")->capture_default_str();
  // Both options choose where the run starts, so giving the two together is a parse error.
  a.levelOption->excludes(startOption);
  // Numbers are read below, whole and in decimal, so each fault names the option and its range.
  a.secondsOption = sub->add_option("--seconds", a.seconds, "Game time to run [s], at most 30 days")
                        ->type_name("S")
                        ->default_str(std::string(secondsDefault));
  a.seedOption = sub->add_option("--seed", a.seed, "Seed of the game's random numbers (decimal)")
                     ->type_name("N")
                     ->default_str(std::to_string(o.seed));
  sub->add_option("--script", o.script, "JSON lines of timed inputs (docs/sim.md)")->type_name("FILE");
  sub->add_option("--events", o.events, "Write the event log (JSON lines) to FILE")->type_name("FILE");
  // A vector option would otherwise go on taking the arguments after it. One value per use
  // together with TakeAll makes "--dump-at 1:a --dump-at 2:b" yield two entries.
  sub->add_option("--dump-at", a.dumps, "At game time T write the scene state to FILE (repeatable)")
      ->type_name("T:FILE")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  sub->add_flag("--summary", o.summary, "Print a short account of the run at the end");
  sub->add_flag("--autoplay", o.autoplay,
                "Let the autoplayer play the level through the player's inputs (docs/sim.md)");
}

// 0, or the usage error's status with the fault on `err`.
int ReadRunOptions(const RunArgs& a, SimOptions& o, std::ostream& err) {
  // Without the option, the value set beforehand stands: 10 s for sim, kMaxGameSeconds for play.
  if (a.secondsOption->count() > 0 && !ParseGameTime(a.seconds, o.seconds)) {
    return UsageError(err, "--seconds " + a.seconds + ": expected a game time in seconds " + kGameTimeRange);
  }
  // The seed is unsigned, so "-1" is refused instead of wrapping, and so is 18446744073709551616,
  // one past the largest value.
  if (a.seedOption->count() > 0 && !ParseWhole(a.seed, o.seed)) {
    return UsageError(err, "--seed " + a.seed + ": expected a whole number from 0 to " +
                               std::to_string(std::numeric_limits<uint64_t>::max()) + " in decimal");
  }
  std::string error;
  if (a.levelOption->count() > 0) {
    o.level = ParseLevelChoice(a.level, error);
    if (!o.level) return UsageError(err, error);
  }
  // Requests are kept in the order given, not sorted by time.
  for (const std::string& d : a.dumps) {
    std::optional<DumpRequest> dump = ParseDumpRequest(d, error);
    if (!dump) return UsageError(err, error);
    o.dumps.push_back(std::move(*dump));
  }
  return 0;
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CommandLine c;
  // Replaces the 10 s default of SimOptions, so a window without --seconds is not closed after ten
  // seconds of game time.
  c.play.run.seconds = kMaxGameSeconds;
  // Both subcommands register the same option names, so each needs storage of its own; only the
  // set of the chosen one is read later.
  RunArgs simArgs;
  RunArgs playArgs;
  std::vector<std::string> screenshots;
  std::string renderScale;

  CLI::App cli("Kestrel: top-down drone, gunship, tank and truck missions.", "kestrel");
  // No subcommand is allowed too and leaves `command` at Play. The run options belong to the
  // subcommands, though, so "--seed 3" needs "play" or "sim" before it.
  cli.require_subcommand(0, 1);
  cli.fallthrough();  // the options below may follow the subcommand
  cli.add_option("--data-dir", c.dataDir,
                 "Folder of the preferences database and the analytics log (default: $XDG_DATA_HOME/kestrel; "
                 "sim: a fresh temporary folder)")
      ->type_name("DIR");
  cli.add_option("--content", c.contentDir,
                 "Content root (default: the content/ folder found above the executable or the current folder)")
      ->type_name("DIR");

  CLI::App* play = cli.add_subcommand("play", "Play the game in a window, from the splash screen (the default)");
  AddRunOptions(play, c.play.run, playArgs, "until the window closes");
  play->add_option("--record", c.play.record, "Write what the player does as a script (JSON lines) to FILE")
      ->type_name("FILE");
  play->add_option("--screenshot-at", screenshots,
                   "At game time T write what the window shows to FILE.png (repeatable)")
      ->type_name("T:FILE.png")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  play->add_option("--render-scale", renderScale,
                   "Draw the world at this share of the window's resolution, in (0, 1], and keep it (default: "
                   "the one kept, else 1)")
      ->type_name("SCALE");

  CLI::App* sim = cli.add_subcommand("sim", "Run the game headless, deterministically for a seed and a script");
  // The cast makes the help show 10 where std::to_string of the double would give 10.000000.
  AddRunOptions(sim, c.sim, simArgs, std::to_string(static_cast<int>(c.sim.seconds)));
  sim->add_flag("--bake-nav-meshes", c.sim.bakeNavMeshes,
                "File the navigation meshes the run builds in the content's navmesh/ folder, where every run "
                "reads them instead of building (scripts/bake-nav-meshes bakes every level)");

  CLI::App* validate = cli.add_subcommand("validate", "Check every content file; exit 0 only if all are sound");
  validate->add_option("DIR", c.validateDir, "Content root to check (default: the content root)")->type_name("DIR");

  try {
    // CLI11 reports --help by an exception as well, with exit code 0. The handler has to sort it
    // out first, or UsageError would turn it into status 2.
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return {std::nullopt, cli.exit(e, out, err)};  // --help
    return {std::nullopt, UsageError(err, e.what())};
  }

  // When none of the branches is taken, the play defaults set above go out unchanged.
  if (sim->parsed()) {
    c.command = Command::Sim;
    if (int status = ReadRunOptions(simArgs, c.sim, err); status != 0) return {std::nullopt, status};
  } else if (validate->parsed()) {
    c.command = Command::Validate;
  } else if (play->parsed()) {
    if (int status = ReadRunOptions(playArgs, c.play.run, err); status != 0) return {std::nullopt, status};
    std::string error;
    for (const std::string& s : screenshots) {
      std::optional<ScreenshotRequest> shot = ParseScreenshotRequest(s, error);
      if (!shot) return {std::nullopt, UsageError(err, error)};
      c.play.screenshots.push_back(std::move(*shot));
    }
    // Empty text leaves `renderScale` unset, which stands for the stored scale.
    if (!renderScale.empty()) {
      float scale = 0.0f;
      // The range is written as a negated "inside" test so that NaN is refused; "scale <= 0 ||
      // scale > 1" would let it pass. 0.5 and 1 are accepted, 0 and 1.5 are not.
      if (!ParseWhole(renderScale, scale) || !(scale > 0.0f && scale <= 1.0f)) {
        return {std::nullopt, UsageError(err, "--render-scale " + renderScale +
                                                  ": expected a number in (0, 1], "
                                                  "e.g. 0.5 for half the resolution")};
      }
      c.play.renderScale = scale;
    }
  }
  return {std::move(c), 0};
}

}  // namespace app
