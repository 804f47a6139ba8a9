#pragma once
// One run of the game, the same for `kestrel sim` and the window: the content, the data folder
// and its preference store, the wall clock, the analytics log, the world with its systems, the
// event log, the player's input (feed and event system) and the script; and the frame that moves
// them on by 1/60 s. The sim runs frames until the run is over; the window paces them and draws.
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_outputs.h"

namespace engine {
class AnimationSystem;
class ContentLibrary;
class ContentSceneSource;
class EventSystem;
class InputSystem;
class ManualWallClock;
class NavigationSystem;
class PhysicsSystem;
class PreferenceFlush;
class PreferenceStore;
class SqlitePreferenceStore;
class World;
}  // namespace engine
namespace platform::tween {
class Tweener;
}

namespace app {

class AnalyticsFile;
class Autoplayer;
class EventLog;
class EventRecorder;
class GameInput;
class RunSummary;
class ScriptPlayer;
class TemporaryFolder;

// Where a run finds its content and keeps its data.
struct RunEnvironment {
  std::filesystem::path contentRoot;
  std::string dataDir;  // --data-dir; empty: see playerRun
  // A sim keeps its data in a fresh temporary folder (without --data-dir) and starts its wall
  // clock on a fixed date, so runs repeat. The player's run (play) uses the player's data folder
  // and starts the clock now, so the player's time stamps keep their meaning.
  bool playerRun = false;
};

// Real time of one frame, which is the game time it advances at time scale 1 [s].
inline constexpr double kFrameTime = 1.0 / 60.0;

class GameSession {
public:
  // Sets up the run of `options` and loads its first scene. On a fault nullptr, with the fault on
  // `err` and `exitStatus` set: 1 when the run could not be set up (content, data folder, output
  // files), 2 for a bad script, start scene or level.
  // `moreOutputs` are checked with the run's own (the window's recording and screenshots).
  static std::unique_ptr<GameSession> Open(const SimOptions& options, const RunEnvironment& environment,
                                           std::ostream& err, int& exitStatus,
                                           const std::vector<RunOutput>& moreOutputs = {});
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Whether the run is over: its game time is reached (writing the dumps due first), the real-time
  // cap passed, a scene failed to load or the preference writes gave up.
  bool Over();
  // One frame: the script steps due and the autoplayer's moves (with --autoplay), then the clock,
  // the world and the event log. The window calls the halves itself, reading the window events
  // those steps made in between.
  void Frame() {
    ApplyScript();
    Step();
  }
  void ApplyScript();
  void Step();
  // Ends the run (also one stopped early, as by closing the window): the last preference writes,
  // the summary, and the exit status (0, or 1 when the writes gave up, the event log could not be
  // written or a scene failed).
  int Finish(std::ostream& out, std::ostream& err);

  engine::World& world() { return *world_; }
  // The player's input into the game; the screen starts at 1920 x 1080 px.
  GameInput& input() { return *input_; }
  ScriptPlayer& script() { return *script_; }
  engine::PreferenceStore& store();

private:
  GameSession() = default;
  int Setup(const SimOptions& options, const RunEnvironment& environment, std::ostream& err,
            const std::vector<RunOutput>& moreOutputs);
  // Warns of the dumps and script steps the run ended before.
  void End();

  SimOptions options;
  std::vector<DumpRequest> dumps;  // by time
  size_t nextDump = 0;
  bool ended = false;
  std::string failedScene;  // the first scene that could not be loaded

  // In the order they are made; they go in the reverse order.
  std::unique_ptr<engine::ContentLibrary> library;
  std::unique_ptr<TemporaryFolder> temporaryData;
  std::unique_ptr<engine::SqlitePreferenceStore> store_;
  // Makes the store the game's while it lives: after everything made later is gone.
  struct CurrentStore {
    CurrentStore() = default;
    CurrentStore(const CurrentStore&) = delete;
    CurrentStore& operator=(const CurrentStore&) = delete;
    ~CurrentStore();
    bool set = false;
  } currentStore;
  std::unique_ptr<engine::ManualWallClock> clock;
  std::unique_ptr<AnalyticsFile> analyticsFile;
  std::unique_ptr<engine::ContentSceneSource> scenes;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::PreferenceFlush> prefsFlush;
  std::unique_ptr<engine::PhysicsSystem> physics;
  std::unique_ptr<engine::NavigationSystem> navigation;
  std::unique_ptr<engine::AnimationSystem> animation;
  std::unique_ptr<platform::tween::Tweener> tweens;
  std::unique_ptr<engine::InputSystem> inputSystem;
  std::unique_ptr<EventLog> log;
  std::unique_ptr<RunSummary> summary;
  std::unique_ptr<EventRecorder> recorder;
  std::unique_ptr<engine::EventSystem> events;
  std::unique_ptr<GameInput> input_;
  std::unique_ptr<ScriptPlayer> script_;
  std::unique_ptr<Autoplayer> autoplayer;  // with --autoplay
};

}  // namespace app
