#include "app/game_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/analytics_file.h"
#include "app/autoplayer.h"
#include "app/event_log.h"
#include "app/event_recorder.h"
#include "app/game_input.h"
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

// The screen until the window says otherwise [px]: a landscape phone.
constexpr engine::Vec2 kScreenSize{1920.0f, 1080.0f};
// Sims start on the same date, so they repeat whatever day they are made on: 2025-01-01T00:00:00Z.
constexpr std::chrono::seconds kWallClockStart{1735689600};
// Preference writes that fail this many times in a row (each waiting out a lock for a moment)
// end the run: going on would lose the player's progress without a word.
constexpr int kPreferenceWriteTries = 10;

bool PreferencesGaveUp(const engine::SqlitePreferenceStore& store) {
  return store.FailedFlushesInARow() >= kPreferenceWriteTries;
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

}  // namespace

std::unique_ptr<GameSession> GameSession::Open(const SimOptions& options, const RunEnvironment& environment,
                                               std::ostream& err, int& exitStatus,
                                               const std::vector<RunOutput>& moreOutputs) {
  std::unique_ptr<GameSession> session(new GameSession());
  exitStatus = session->Setup(options, environment, err, moreOutputs);
  if (exitStatus != 0) session.reset();
  return session;
}

GameSession::~GameSession() = default;

engine::PreferenceStore& GameSession::store() { return *store_; }

GameSession::CurrentStore::~CurrentStore() {
  if (set) engine::PreferenceStore::SetCurrent(nullptr);
}

int GameSession::Setup(const SimOptions& runOptions, const RunEnvironment& environment, std::ostream& err,
                       const std::vector<RunOutput>& moreOutputs) {
  options = runOptions;
  std::vector<ScriptStep> steps;
  if (!options.script.empty()) {
    ScriptParse script = ParseScript(options.script);
    if (!script.error.empty()) {
      err << "kestrel: " << script.error << '\n';
      return 2;
    }
    steps = std::move(script.steps);
  }

  library = std::make_unique<engine::ContentLibrary>(environment.contentRoot);
  for (const engine::ContentError& e : library->BuildOrderErrors()) err << "kestrel: " << e.ToString() << '\n';
  if (!library->BuildOrderErrors().empty()) return 1;
  const std::string firstScene = options.level ? "Gameplay" : options.startScene;
  if (!library->HasScene(firstScene)) {
    err << "kestrel: the content at " << environment.contentRoot.string() << " has no scene " << firstScene << '\n';
    return options.level ? 1 : 2;
  }

  // Lines logged while the run is set up (a corrupt preference file moved aside, say) are kept
  // for the event log, which starts later.
  std::optional<engine::LogCapture> setupLines(std::in_place, /*silenceStderr=*/false);
  std::string error;
  std::filesystem::path data;
  if (environment.dataDir.empty() && !environment.playerRun) {
    temporaryData = TemporaryFolder::Create(error);
    if (temporaryData == nullptr) {
      err << "kestrel: " << error << '\n';
      return 1;
    }
    data = temporaryData->Path();
  } else {
    engine::Status status;
    data = engine::DataDirectory(environment.dataDir, &status);
    if (!status.Ok()) {
      err << "kestrel: " << status.detail << '\n';
      return 1;
    }
  }
  if (std::string fault = CheckRunOutputs(options, environment.contentRoot, data, moreOutputs); !fault.empty()) {
    err << "kestrel: " << fault << '\n';
    return 1;
  }
  engine::Status storeStatus;
  store_ = engine::SqlitePreferenceStore::Open(data / kPreferencesFile, &storeStatus);
  if (store_ == nullptr) {
    err << "kestrel: " << storeStatus.detail << '\n';
    return 1;
  }
  engine::PreferenceStore::SetCurrent(store_.get());
  currentStore.set = true;

  clock = std::make_unique<engine::ManualWallClock>(
      environment.playerRun ? std::chrono::system_clock::now() : engine::WallClock::TimePoint(kWallClockStart));
  analyticsFile = std::make_unique<AnalyticsFile>(*clock);
  if (!analyticsFile->Open(data / kAnalyticsFile, error)) {
    err << "kestrel: " << error << '\n';
    return 1;
  }

  engine::Random::Global().Seed(options.seed);
  scenes = std::make_unique<engine::ContentSceneSource>(*library);
  world_ = std::make_unique<engine::World>();
  world_->sceneLoadFailed.Subscribe([this](std::string_view name) {
    if (failedScene.empty()) failedScene = name;
  });
  prefsFlush = std::make_unique<engine::PreferenceFlush>(*world_);
  world_->SetWallClock(clock.get());
  scenes->Install(*world_);
  // The systems a level runs on, in this order: agents move before the physics step.
  physics = std::make_unique<engine::PhysicsSystem>(*world_);
  game::NamePhysicsLayers(physics->physicsWorld());
  navigation = std::make_unique<engine::NavigationSystem>(*world_);
  // Levels read the meshes baked with the content rather than build them at load; a player opens
  // the same levels again and again, so what is built anyway is kept and read back.
  const std::filesystem::path baked = environment.contentRoot / kBakedNavMeshFolder;
  if (options.bakeNavMeshes) {
    navigation->SetMeshCache(baked);
  } else {
    navigation->SetBakedMeshes(baked);
    if (environment.playerRun) navigation->SetMeshCache(data / kNavMeshCacheFolder);
  }
  animation = std::make_unique<engine::AnimationSystem>(*world_);
  tweens = std::make_unique<platform::tween::Tweener>(*world_);
  inputSystem = std::make_unique<engine::InputSystem>(*world_);

  log = std::make_unique<EventLog>(world_->time);
  summary = std::make_unique<RunSummary>();
  if (options.summary) log->SetObserver(summary.get());
  if (!options.events.empty() && !log->Open(options.events, error)) {
    err << "kestrel: " << error << '\n';
    return 1;
  }
  recorder = std::make_unique<EventRecorder>(*log, *world_, *store_, analyticsFile.get());
  for (const engine::LogCapture::Line& line : setupLines->Lines()) recorder->WriteLog(line.level, line.text);
  setupLines.reset();
  events = std::make_unique<engine::EventSystem>(*world_);
  input_ = std::make_unique<GameInput>(inputSystem->Feed(), *events);
  input_->Screen(kScreenSize);
  script_ = std::make_unique<ScriptPlayer>(std::move(steps), *world_, *clock, *input_, *events);

  if (options.level) {
    game::DataController::lastSelectedGameMode(static_cast<int>(options.level->mode));
    game::ApplicationController::SelectedLevel = options.level->index;
  }
  if (!world_->LoadSceneNow(firstScene)) return RefuseFailedScene(firstScene, *scenes, err);
  if (options.level) {
    if (std::string missing = MissingLevel(*world_, *options.level); !missing.empty()) {
      err << "kestrel: " << missing << '\n';
      return 2;
    }
  }

  dumps = options.dumps;
  std::stable_sort(dumps.begin(), dumps.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return 0;
}

bool GameSession::Over() {
  if (ended) return true;
  if (PreferencesGaveUp(*store_)) return ended = true;  // Finish says why
  if (!failedScene.empty()) {
    End();
    return true;
  }
  const engine::TimeState& time = world_->time;
  while (nextDump < dumps.size() && engine::IsDueAt(time.time, dumps[nextDump].time)) {
    WriteDump(*world_, *library, dumps[nextDump++]);
  }
  if (engine::IsDueAt(time.time, options.seconds)) {
    End();
    return true;
  }
  // While the time scale is 0 game time stands still; real time is capped so the run still ends.
  if (time.unscaledTime >= options.seconds * 4.0 + 60.0) {
    engine::Log::Warning("kestrel: stopped after " + Seconds(time.unscaledTime) + " s of real time with game time at " +
                         Seconds(time.time) + " s (time scale " + Seconds(time.timeScale) + ")");
    End();
    return true;
  }
  return false;
}

void GameSession::ApplyScript() {
  script_->BeginFrame();
  // The autoplayer plays on the screen the first frame has (the window's, once it is open).
  if (options.autoplay && autoplayer == nullptr) {
    autoplayer = std::make_unique<Autoplayer>(options.seed, *world_, *script_, input_->ScreenSize());
  }
  if (autoplayer != nullptr) autoplayer->BeginFrame();
}

void GameSession::Step() {
  clock->Advance(kFrameTime);
  world_->Frame(kFrameTime);
  log->Flush();
}

void GameSession::End() {
  ended = true;
  for (; nextDump < dumps.size(); ++nextDump) {
    engine::Log::Warning("--dump-at " + Seconds(dumps[nextDump].time) + ": the run ended first; " +
                         dumps[nextDump].file.string() + " was not written");
  }
  if (script_->Pending() > 0) {
    engine::Log::Warning("script: " + std::to_string(script_->Pending()) +
                         " steps come after the end of the run and were not applied");
  }
}

int GameSession::Finish(std::ostream& out, std::ostream& err) {
  if (!ended) End();
  // The last changes get the same tries as those of a frame.
  bool written = store_->Flush().Ok();
  while (!written && !PreferencesGaveUp(*store_)) written = store_->Flush().Ok();

  if (options.summary) summary->Print(out, world_->time.time, world_->time.frameCount);
  if (!log->Flush()) {
    err << "kestrel: writing the event log " << options.events.string() << " failed\n";
    return 1;
  }
  if (PreferencesGaveUp(*store_)) {
    err << "kestrel: " << store_->LastFailure().detail << "; gave up after " << kPreferenceWriteTries
        << " tries at game time " << Seconds(world_->time.time) << " s: the changes since the last write are lost\n";
    return 1;
  }
  if (!failedScene.empty()) return RefuseFailedScene(failedScene, *scenes, err);
  return 0;
}

}  // namespace app
