/*
 * Checks how argument lists turn into a command with its options, or into an exit status with text
 * for the user. Parse runs the parser on a list of arguments and returns the result with what was
 * printed to each stream. A good command line fills `commandLine`; help and faults leave it unset
 * and are told apart by `exitStatus`, 0 for help and 2 for a fault. The tests therefore assert
 * that `commandLine` is set before they read through it.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app::Command;

// One parser run: its result and the text it wrote to the output and error streams, kept apart
// because help is expected on the first and faults on the second.
struct Parsed {
  app::ParsedCommandLine result;
  std::string out;
  std::string err;
};

// Puts a program name in front of `args`, as main would receive it, so tests list just the
// arguments the user types.
Parsed Parse(std::initializer_list<const char*> args) {
  std::vector<const char*> argv{"kestrel"};
  argv.insert(argv.end(), args);
  std::ostringstream out, err;
  // The two strings start empty and are filled below, once the parser has finished writing to the
  // streams.
  Parsed p{app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err), {}, {}};
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(CommandLineTest, NoSubcommandIsPlay) {
  Parsed p = Parse({});
  ASSERT_TRUE(p.result.commandLine);
  EXPECT_EQ(p.result.commandLine->command, Command::Play);
  EXPECT_TRUE(p.err.empty());
}

// --content stands before the subcommand and --data-dir after it, so both positions of a global
// option are covered in one parse.
TEST(CommandLineTest, SimTakesEveryOptionAndGlobalOptionsOnEitherSide) {
  Parsed p = Parse(
      {"--content",  "c",         "sim",        "--level",           "Drone:2",    "--seconds", "5.5",      "--seed",
       "42",         "--script",  "s.jsonl",    "--events",          "e.jsonl",    "--dump-at", "1:a.json", "--dump-at",
       "0.5:b.json", "--summary", "--autoplay", "--bake-nav-meshes", "--data-dir", "d"});
  ASSERT_TRUE(p.result.commandLine) << p.err;
  const app::CommandLine& c = *p.result.commandLine;
  EXPECT_EQ(c.command, Command::Sim);
  EXPECT_EQ(c.contentDir, "c");
  EXPECT_EQ(c.dataDir, "d");
  ASSERT_TRUE(c.sim.level);
  EXPECT_EQ(c.sim.level->mode, game::Modes::Drone);
  EXPECT_EQ(c.sim.level->index, 2);
  EXPECT_DOUBLE_EQ(c.sim.seconds, 5.5);
  EXPECT_EQ(c.sim.seed, 42u);
  EXPECT_EQ(c.sim.script, "s.jsonl");
  EXPECT_EQ(c.sim.events, "e.jsonl");
  // A repeated option adds an entry, and the entries keep the order of the command line rather
  // than of time: 1 s comes before 0.5 s.
  ASSERT_EQ(c.sim.dumps.size(), 2u);
  EXPECT_DOUBLE_EQ(c.sim.dumps[0].time, 1.0);
  EXPECT_EQ(c.sim.dumps[0].file, "a.json");
  EXPECT_DOUBLE_EQ(c.sim.dumps[1].time, 0.5);
  EXPECT_TRUE(c.sim.summary);
  EXPECT_TRUE(c.sim.autoplay);
  EXPECT_TRUE(c.sim.bakeNavMeshes);
}

TEST(CommandLineTest, PlayTakesAutoplay) {
  Parsed p = Parse({"play", "--autoplay"});
  ASSERT_TRUE(p.result.commandLine) << p.err;
  EXPECT_EQ(p.result.commandLine->command, Command::Play);
  EXPECT_TRUE(p.result.commandLine->play.run.autoplay);
  // The same command without the flag shows that autoplay comes from the flag and not from `play`
  // itself.
  EXPECT_FALSE(Parse({"play"}).result.commandLine->play.run.autoplay);
}

// Options shared with sim land in `play.run`, while those of the window, such as the recording,
// the screenshots and the render scale, sit beside it in `play`.
TEST(CommandLineTest, PlayTakesTheRunOptionsAndTheWindowsOwn) {
  Parsed p = Parse({"play",    "--level",         "Drone:1",   "--seconds",      "4",       "--seed",
                    "7",       "--script",        "s.jsonl",   "--record",       "r.jsonl", "--screenshot-at",
                    "2:b.png", "--screenshot-at", "0.5:a.png", "--render-scale", "0.5",     "--events",
                    "e.jsonl", "--data-dir",      "d"});
  ASSERT_TRUE(p.result.commandLine) << p.err;
  const app::CommandLine& c = *p.result.commandLine;
  EXPECT_EQ(c.command, Command::Play);
  EXPECT_EQ(c.dataDir, "d");
  ASSERT_TRUE(c.play.run.level);
  EXPECT_EQ(c.play.run.level->index, 1);
  EXPECT_DOUBLE_EQ(c.play.run.seconds, 4.0);
  EXPECT_EQ(c.play.run.seed, 7u);
  EXPECT_EQ(c.play.run.script, "s.jsonl");
  EXPECT_EQ(c.play.run.events, "e.jsonl");
  EXPECT_EQ(c.play.record, "r.jsonl");
  ASSERT_EQ(c.play.screenshots.size(), 2u);
  EXPECT_DOUBLE_EQ(c.play.screenshots[1].time, 0.5);
  EXPECT_EQ(c.play.screenshots[1].file, "a.png");
  // 0.5 has an exact binary form, so the float can be compared for equality.
  EXPECT_EQ(c.play.renderScale, 0.5f);
}

// An empty command line and a bare `play` must give the same defaults, so both go through the same
// checks.
TEST(CommandLineTest, PlayRunsUntilTheWindowClosesFromTheSplashScreen) {
  for (const Parsed& p : {Parse({}), Parse({"play"})}) {
    ASSERT_TRUE(p.result.commandLine);
    const app::PlayOptions& play = p.result.commandLine->play;
    EXPECT_FALSE(play.run.level);
    EXPECT_EQ(play.run.startScene, "Splash");
    EXPECT_DOUBLE_EQ(play.run.seconds, app::kMaxGameSeconds);
    EXPECT_EQ(play.run.seed, 1u);
    // Unset is a state of its own here, distinct from any scale the user could pass.
    EXPECT_FALSE(play.renderScale);
    EXPECT_TRUE(play.record.empty());
  }
}

// Sim starts from the same scene and seed as play, with its extra outputs switched off until asked
// for.
TEST(CommandLineTest, SimDefaults) {
  Parsed p = Parse({"sim"});
  ASSERT_TRUE(p.result.commandLine);
  const app::SimOptions& sim = p.result.commandLine->sim;
  EXPECT_FALSE(sim.level);
  EXPECT_EQ(sim.startScene, "Splash");
  EXPECT_EQ(sim.seed, 1u);
  EXPECT_TRUE(sim.dumps.empty());
  EXPECT_FALSE(sim.summary);
  EXPECT_FALSE(sim.autoplay);
  EXPECT_FALSE(sim.bakeNavMeshes);
}

// The upper bound of 2592000 s is thirty days of 86400 s. It is accepted for both --seconds and
// --dump-at, and half a second more is refused for --seconds.
TEST(CommandLineTest, NumbersAreDecimalAndTheBoundsAreIncluded) {
  Parsed p = Parse({"sim", "--seed", "010", "--seconds", "2592000", "--dump-at", "2592000:a.json"});
  ASSERT_TRUE(p.result.commandLine) << p.err;
  EXPECT_EQ(p.result.commandLine->sim.seed, 10u);  // not octal
  EXPECT_DOUBLE_EQ(p.result.commandLine->sim.seconds, 2592000.0);
  // The largest 64-bit value still fits; the next line adds one, which must be refused rather than
  // clamped to this value or wrapped to 0.
  EXPECT_EQ(Parse({"sim", "--seed", "18446744073709551615"}).result.commandLine->sim.seed, UINT64_MAX);
  EXPECT_FALSE(Parse({"sim", "--seed", "18446744073709551616"}).result.commandLine);  // no saturation
  EXPECT_FALSE(Parse({"sim", "--seconds", "2592000.5"}).result.commandLine);
}

TEST(CommandLineTest, ValidateTakesAnOptionalFolder) {
  Parsed p = Parse({"validate", "some/dir"});
  ASSERT_TRUE(p.result.commandLine);
  EXPECT_EQ(p.result.commandLine->command, Command::Validate);
  EXPECT_EQ(p.result.commandLine->validateDir, "some/dir");
  EXPECT_EQ(Parse({"validate"}).result.commandLine->validateDir, "");
}

// Help leaves `commandLine` unset just as a fault does, so a caller has to go by `exitStatus` to
// tell them apart.
TEST(CommandLineTest, HelpExitsZeroWithoutRunning) {
  // The spelled-out type of the first element gives the loop its element type; the second, a bare
  // brace list, could not be deduced alone.
  for (auto args : {std::initializer_list<const char*>{"--help"}, {"sim", "--help"}}) {
    Parsed p = Parse(args);
    EXPECT_FALSE(p.result.commandLine);
    EXPECT_EQ(p.result.exitStatus, 0);
    EXPECT_NE(p.out.find("Usage"), std::string::npos);
  }
}

TEST(CommandLineTest, WrongArgumentsExitTwoWithTheFaultAndAUsageLine) {
  struct Case {
    std::vector<const char*> args;
    // Text that must appear somewhere in the error output, not the whole message.
    const char* fault;
  };
  // Besides malformed values, the cases cover limits and options of the wrong subcommand. A render
  // scale of 0 is outside (0, 1], a screenshot named just ".png" has no name before its extension,
  // and --record under sim or --bake-nav-meshes under play is refused although the other
  // subcommand takes it.
  const Case cases[] = {
      {{"--frob"}, "--frob"},
      {{"fly"}, "fly"},
      {{"sim", "--level", "Drone"}, "--level Drone: expected MODE:INDEX"},
      {{"sim", "--level", "Plane:0"}, "--level Plane:0"},
      {{"sim", "--level", "Drone:-1"}, "--level Drone:-1"},
      {{"sim", "--level", "Drone:x"}, "--level Drone:x"},
      {{"sim", "--level", "Drone:0", "--start", "Splash"}, "excludes"},
      {{"sim", "--seconds", "-1"}, "--seconds"},
      {{"sim", "--seconds", "soon"}, "--seconds"},
      {{"sim", "--seed", "-3"}, "--seed"},
      {{"sim", "--dump-at", "3"}, "--dump-at 3: expected T:FILE"},
      {{"sim", "--dump-at", "x:f.json"}, "--dump-at x:f.json"},
      {{"sim", "--dump-at", "-1:f.json"}, "--dump-at -1:f.json"},
      {{"sim", "--dump-at", "2:"}, "--dump-at 2:"},
      {{"sim", "--events"}, "--events"},
      {{"validate", "a", "b"}, "b"},
      {{"play", "--seconds", "-1"}, "--seconds"},
      {{"play", "--level", "Drone"}, "--level Drone: expected MODE:INDEX"},
      {{"play", "--screenshot-at", "1:shot.jpg"}, "--screenshot-at 1:shot.jpg: expected T:FILE.png"},
      {{"play", "--screenshot-at", "1:.png"}, "--screenshot-at 1:.png"},
      {{"play", "--screenshot-at", "soon:a.png"}, "--screenshot-at soon:a.png"},
      {{"play", "--render-scale", "0"}, "--render-scale 0: expected a number in (0, 1]"},
      {{"play", "--render-scale", "1.5"}, "--render-scale 1.5"},
      {{"play", "--render-scale", "half"}, "--render-scale half"},
      {{"sim", "--record", "r.jsonl"}, "--record"},
      {{"play", "--bake-nav-meshes"}, "--bake-nav-meshes"},
  };
  for (const Case& c : cases) {
    // Builds argv by hand because Parse takes an initializer list, which cannot be made from the
    // vector held in a case.
    std::vector<const char*> argv{"kestrel"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    app::ParsedCommandLine r = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    SCOPED_TRACE(c.fault);
    EXPECT_FALSE(r.commandLine);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(err.str().find(c.fault), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("usage: kestrel"), std::string::npos) << err.str();
  }
}

}  // namespace
