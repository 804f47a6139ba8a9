#include "app/sim_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>

#include "app/analytics_file.h"
#include "app/autoplayer.h"
#include "app/event_log.h"
#include "app/event_recorder.h"
#include "app/run_outputs.h"
#include "app/run_summary.h"
#include "app/script_player.h"
#include "app/sim_script.h"
#include "app/temporary_folder.h"
#include "engine/anim/animation_system.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/content/content_dump.h"
#include "engine/content/content_library.h"
#include "engine/content/content_scene_source.h"
#include "engine/core/due_time.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/data_directory.h"
#include "engine/prefs/preference_flush.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/ui/event_system.h"
#include "game/core/application_controller.h"
#include "game/core/data_controller.h"
#include "game/core/level_manager.h"
#include "game/core/physics_layers.h"
#include "platform/tween/tweener.h"

namespace app {
namespace {

constexpr double kFrameTime = 1.0 / 60.0;  // real time of one frame [s]
// The screen of a headless run [px]: a landscape phone.
constexpr engine::Vec2 kScreenSize{1920.0f, 1080.0f};
// Sims start on the same date, so they repeat whatever day they are made on: 2025-01-01T00:00:00Z.
constexpr std::chrono::seconds kWallClockStart{1735689600};
// Preference writes that fail this many times in a row (each waiting out a lock for a moment)
// end the run: going on would lose the player's progress without a word.
constexpr int kPreferenceWriteTries = 10;

bool PreferencesGaveUp(const engine::SqlitePreferenceStore& store) {
  return store.FailedFlushesInARow() >= kPreferenceWriteTries;
}

// Makes `store` the game's store while it lives.
class CurrentStore {
public:
  explicit CurrentStore(engine::PreferenceStore& store) { engine::PreferenceStore::SetCurrent(&store); }
  ~CurrentStore() { engine::PreferenceStore::SetCurrent(nullptr); }
  CurrentStore(const CurrentStore&) = delete;
  CurrentStore& operator=(const CurrentStore&) = delete;
};

// The data folder of the run: the given one, a fresh temporary one, or the player's.
struct DataFolder {
  std::unique_ptr<TemporaryFolder> temporary;
  std::filesystem::path path;
};

bool OpenDataFolder(const RunEnvironment& environment, DataFolder& folder, std::string& error) {
  if (environment.dataDir.empty() && !environment.playerRun) {
    folder.temporary = TemporaryFolder::Create(error);
    if (!folder.temporary) return false;
    folder.path = folder.temporary->Path();
    return true;
  }
  engine::Status status;
  folder.path = engine::DataDirectory(environment.dataDir, &status);
  if (!status.Ok()) error = status.detail;
  return status.Ok();
}

// "2.500"
std::string Seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

void WriteDump(const engine::World& world, const engine::ContentLibrary& library, const DumpRequest& dump) {
  std::ofstream file(dump.file, std::ios::binary | std::ios::trunc);
  file << engine::DumpScenes(world, &library) << '\n';
  if (!file) engine::Log::Error("--dump-at: cannot write " + dump.file.string());
}

// Empty when the level table of the loaded gameplay scene has the chosen level; else the fault,
// naming the levels the mode has.
std::string MissingLevel(const engine::World& world, const LevelChoice& choice) {
  const auto* levels = world.FindObjectOfType<game::LevelManager>(/*includeInactive=*/true);
  const int count = levels != nullptr ? levels->LevelCount(choice.mode) : 0;
  if (choice.index < count) return {};
  const std::string mode(game::ModeName(choice.mode));
  const std::string has = count == 0   ? "no levels"
                          : count == 1 ? "only level 0"
                                       : "levels 0 to " + std::to_string(count - 1);
  return "--level " + mode + ":" + std::to_string(choice.index) + ": mode " + mode + " has " + has +
         " in the level table";
}

// A scene rejected whole is content that failed to load: the run stops (exit status 1) and
// says why.
int RefuseFailedScene(std::string_view name, const engine::ContentSceneSource& scenes, std::ostream& err) {
  for (const engine::ContentError& e : scenes.Faults()) err << "kestrel: " << e.ToString() << '\n';
  err << "kestrel: scene " << name << " could not be loaded: its content has faults\n";
  return 1;
}

// Runs frames until game time reaches options.seconds, applying the script, letting the
// autoplayer (if any) act and writing dumps as they fall due, or until the preference writes give up or a scene fails
// to load (named in `failedScene`).
void RunFrames(const SimOptions& options, engine::World& world, engine::ManualWallClock& clock,
               const engine::ContentLibrary& library, ScriptPlayer& script, Autoplayer* autoplayer, EventLog& log,
               const engine::SqlitePreferenceStore& store, const std::string& failedScene) {
  std::vector<DumpRequest> dumps = options.dumps;
  std::stable_sort(dumps.begin(), dumps.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  size_t nextDump = 0;
  // While the time scale is 0 game time stands still; real time is capped so the run still ends.
  const double realTimeCap = options.seconds * 4.0 + 60.0;
  while (true) {
    while (nextDump < dumps.size() && engine::IsDueAt(world.time.time, dumps[nextDump].time)) {
      WriteDump(world, library, dumps[nextDump++]);
    }
    if (engine::IsDueAt(world.time.time, options.seconds)) break;
    if (world.time.unscaledTime >= realTimeCap) {
      engine::Log::Warning("kestrel sim: stopped after " + Seconds(world.time.unscaledTime) +
                           " s of real time with game time at " + Seconds(world.time.time) + " s (time scale " +
                           Seconds(world.time.timeScale) + ")");
      break;
    }
    script.BeginFrame();
    if (autoplayer != nullptr) autoplayer->BeginFrame();
    clock.Advance(kFrameTime);
    world.Frame(kFrameTime);
    log.Flush();
    if (PreferencesGaveUp(store)) return;
    if (!failedScene.empty()) break;
  }
  for (; nextDump < dumps.size(); ++nextDump) {
    engine::Log::Warning("--dump-at " + Seconds(dumps[nextDump].time) + ": the run ended first; " +
                         dumps[nextDump].file.string() + " was not written");
  }
  if (script.Pending() > 0) {
    engine::Log::Warning("script: " + std::to_string(script.Pending()) +
                         " steps come after the end of the run and were not applied");
  }
}

}  // namespace

int RunSim(const SimOptions& options, const RunEnvironment& environment, std::ostream& out, std::ostream& err) {
  std::vector<ScriptStep> steps;
  if (!options.script.empty()) {
    ScriptParse script = ParseScript(options.script);
    if (!script.error.empty()) {
      err << "kestrel: " << script.error << '\n';
      return 2;
    }
    steps = std::move(script.steps);
  }

  engine::ContentLibrary library(environment.contentRoot);
  for (const engine::ContentError& e : library.BuildOrderErrors()) err << "kestrel: " << e.ToString() << '\n';
  if (!library.BuildOrderErrors().empty()) return 1;
  const std::string firstScene = options.level ? "Gameplay" : options.startScene;
  if (!library.HasScene(firstScene)) {
    err << "kestrel: the content at " << environment.contentRoot.string() << " has no scene " << firstScene << '\n';
    return options.level ? 1 : 2;
  }

  // Lines logged while the run is set up (a corrupt preference file moved aside, say) are kept
  // for the event log, which starts later.
  std::optional<engine::LogCapture> setupLines(std::in_place, /*silenceStderr=*/false);
  std::string error;
  DataFolder data;
  if (!OpenDataFolder(environment, data, error)) {
    err << "kestrel: " << error << '\n';
    return 1;
  }
  if (std::string fault = CheckRunOutputs(options, environment.contentRoot, data.path); !fault.empty()) {
    err << "kestrel: " << fault << '\n';
    return 1;
  }
  engine::Status storeStatus;
  std::unique_ptr<engine::SqlitePreferenceStore> store =
      engine::SqlitePreferenceStore::Open(data.path / kPreferencesFile, &storeStatus);
  if (store == nullptr) {
    err << "kestrel: " << storeStatus.detail << '\n';
    return 1;
  }
  CurrentStore currentStore(*store);

  engine::ManualWallClock clock{environment.playerRun ? std::chrono::system_clock::now()
                                                      : engine::WallClock::TimePoint(kWallClockStart)};
  AnalyticsFile analyticsFile(clock);
  if (!analyticsFile.Open(data.path / kAnalyticsFile, error)) {
    err << "kestrel: " << error << '\n';
    return 1;
  }

  engine::Random::Global().Seed(options.seed);
  engine::ContentSceneSource scenes(library);
  std::string failedScene;  // the first scene that could not be loaded
  engine::World world;
  world.sceneLoadFailed.Subscribe([&failedScene](std::string_view name) {
    if (failedScene.empty()) failedScene = name;
  });
  engine::PreferenceFlush prefsFlush(world);
  world.SetWallClock(&clock);
  scenes.Install(world);
  // The systems a level runs on, in this order: agents move before the physics step.
  engine::PhysicsSystem physics(world);
  game::NamePhysicsLayers(physics.physicsWorld());
  engine::NavigationSystem navigation(world);
  engine::AnimationSystem animation(world);
  platform::tween::Tweener tweens(world);
  engine::InputSystem input(world);

  EventLog log(world.time);
  RunSummary summary;
  if (options.summary) log.SetObserver(&summary);
  if (!options.events.empty() && !log.Open(options.events, error)) {
    err << "kestrel: " << error << '\n';
    return 1;
  }
  EventRecorder recorder(log, world, *store, &analyticsFile);
  for (const engine::LogCapture::Line& line : setupLines->Lines()) recorder.WriteLog(line.level, line.text);
  setupLines.reset();
  input.Feed().SetScreenSize(kScreenSize);
  engine::EventSystem events(world);
  events.SetScreenSize(kScreenSize);
  ScriptPlayer script(std::move(steps), world, clock, input.Feed(), events);
  std::optional<Autoplayer> autoplayer;
  if (options.autoplay) autoplayer.emplace(options.seed, world, script, kScreenSize);

  if (options.level) {
    game::DataController::lastSelectedGameMode(static_cast<int>(options.level->mode));
    game::ApplicationController::SelectedLevel = options.level->index;
  }
  if (!world.LoadSceneNow(firstScene)) return RefuseFailedScene(firstScene, scenes, err);
  if (options.level) {
    if (std::string missing = MissingLevel(world, *options.level); !missing.empty()) {
      err << "kestrel: " << missing << '\n';
      return 2;
    }
  }

  RunFrames(options, world, clock, library, script, autoplayer ? &*autoplayer : nullptr, log, *store, failedScene);
  // The last changes get the same tries as those of a frame.
  bool written = store->Flush().Ok();
  while (!written && !PreferencesGaveUp(*store)) written = store->Flush().Ok();

  if (options.summary) summary.Print(out, world.time.time, world.time.frameCount);
  if (!log.Flush()) {
    err << "kestrel: writing the event log " << options.events.string() << " failed\n";
    return 1;
  }
  if (PreferencesGaveUp(*store)) {
    err << "kestrel: " << store->LastFailure().detail << "; gave up after " << kPreferenceWriteTries
        << " tries at game time " << Seconds(world.time.time) << " s: the changes since the last write are lost\n";
    return 1;
  }
  if (!failedScene.empty()) return RefuseFailedScene(failedScene, scenes, err);
  return 0;
}

}  // namespace app
