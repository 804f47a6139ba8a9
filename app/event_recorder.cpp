/*
 * Turns what the world, the game's static events, the preference store, the engine log and the
 * analytics report into typed records with named fields. The constructor hooks a lambda to each
 * source and keeps the ids it gets back, and the destructor uses them to unhook in the reverse
 * order. The lambdas hold a bare `this`, so no hook may outlive the recorder. Analytics and log
 * lines come in through LogEvent and WriteLog instead.
 */
#include "app/event_recorder.h"

#include "app/object_path.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/core/enemy_manager.h"
#include "game/core/game_controller.h"
#include "game/core/game_win_controller.h"
#include "game/core/level_controller.h"

namespace app {
namespace {

using game::EnemyManager;
using game::GameController;
using game::GameWinController;
using game::LevelController;

// The game's flow events and their names in the log, in the order of EventRecorder::flowEvents.
struct FlowEvent {
  // Not owned: subscribing and unsubscribing both go through this pointer to the static event.
  GameController::GameStatusHandler* event;
  const char* type;
};
const std::array<FlowEvent, 7> kFlowEvents{{
    {&GameController::gameStarted, "game_started"},
    {&GameController::gamePaused, "game_paused"},
    {&GameController::gameResumed, "game_resumed"},
    {&GameController::gameEnded, "game_ended"},
    {&GameController::gameRestarted, "game_restarted"},
    {&GameController::gameWon, "win"},
    {&GameController::gameFailed, "fail"},
}};

// Keeps the stored type, so an int stays a number in the record. A deleted preference gives an
// empty value, and its pref_write record still carries the key.
EventValue PrefValueField(const engine::PrefValue& value) {
  switch (value.GetType()) {
    case engine::PrefValue::Type::Int: return value.AsInt(0);
    case engine::PrefValue::Type::Float: return value.AsFloat(0.0f);
    case engine::PrefValue::Type::String: return value.AsString({});
    case engine::PrefValue::Type::Deleted: break;
  }
  return {};
}

}  // namespace

EventRecorder::EventRecorder(EventLog& eventLog, engine::World& w, engine::PreferenceStore& s,
                             platform::AnalyticsSink* next)
    : log(eventLog), world(w), store(s), analyticsNext(next) {
  sceneLoaded = world.sceneLoaded.Subscribe([this](engine::Scene& scene, engine::LoadSceneMode mode) {
    log.Write("scene_loaded",
              {{"name", scene.name}, {"mode", mode == engine::LoadSceneMode::Single ? "single" : "additive"}});
  });
  sceneUnloaded = world.sceneUnloaded.Subscribe([this](std::string_view name) {
    log.Write("scene_unloaded", {{"name", name}});
  });
  statusChanged = GameController::statusChanged.Subscribe([this](game::GameStatus status) {
    log.Write("status", {{"status", game::ToString(status)}});
  });
  // The index ties each event to its id: i = 5 subscribes to gameWon, writes "win" and keeps the
  // id in flowEvents[5]. A new entry needs both arrays to grow.
  for (size_t i = 0; i < kFlowEvents.size(); ++i) {
    // Captured by value, since this local is gone when the event fires; the literal it points to
    // lasts for the whole program.
    const char* type = kFlowEvents[i].type;
    flowEvents[i] = kFlowEvents[i].event->Subscribe([this, type] { log.Write(type); });
  }
  killReported = EnemyManager::killReported.Subscribe([this](const engine::GameObject* unit, int id, bool countable) {
    log.Write("kill", {{"object", PathOf(unit)}, {"enemy", id}, {"countable", countable}});
  });
  rewardPaid = GameWinController::rewardPaid.Subscribe([this](int before, int after) {
    log.Write("reward", {{"before", before}, {"after", after}});
  });
  cutsceneChanged =
      LevelController::cutsceneChanged.Subscribe([this](const engine::GameObject* cutscene, game::CutscenePhase phase) {
        log.Write("cutscene", {{"name", PathOf(cutscene)}, {"phase", game::ToString(phase)}});
      });
  waveSpawned = LevelController::waveSpawned.Subscribe([this](int index, int units, int counted) {
    log.Write("wave", {{"index", index}, {"units", units}, {"counted", counted}});
  });
  // This hook gives no id; the destructor clears it by setting an empty listener.
  store.SetWriteListener([this](std::string_view key, const engine::PrefValue& value) {
    log.Write("pref_write", {{"key", key}, {"value", PrefValueField(value)}});
  });
  logSink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) { WriteLog(level, text); });
  platform::Analytics::SetSink(this);
}

EventRecorder::~EventRecorder() {
  // Leaves analytics with no sink at all; analyticsNext is not installed in its place.
  platform::Analytics::SetSink(nullptr);
  engine::Log::RemoveSink(logSink);
  store.SetWriteListener({});
  LevelController::waveSpawned.Unsubscribe(waveSpawned);
  LevelController::cutsceneChanged.Unsubscribe(cutsceneChanged);
  GameWinController::rewardPaid.Unsubscribe(rewardPaid);
  EnemyManager::killReported.Unsubscribe(killReported);
  // Same index pairing as in the constructor, as an id belongs to the event that issued it.
  for (size_t i = 0; i < kFlowEvents.size(); ++i) kFlowEvents[i].event->Unsubscribe(flowEvents[i]);
  GameController::statusChanged.Unsubscribe(statusChanged);
  world.sceneUnloaded.Unsubscribe(sceneUnloaded);
  world.sceneLoaded.Unsubscribe(sceneLoaded);
}

void EventRecorder::WriteLog(engine::LogLevel level, std::string_view text) {
  log.Write("log", {{"level", engine::ToString(level)}, {"text", text}});
}

void EventRecorder::LogEvent(std::string_view name) {
  log.Write("analytics", {{"name", name}});
  // Passed on after it is recorded; with no next sink the event is only recorded.
  if (analyticsNext != nullptr) analyticsNext->LogEvent(name);
}

}  // namespace app
