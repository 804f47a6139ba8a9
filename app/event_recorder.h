#pragma once
// Listens to everything a headless run reports and writes it to the event log: scene loads and
// unloads, the play status and the game's flow events, kills, rewards, cutscenes and waves,
// analytics events, preference writes and log lines. Subscribes on construction and lets go on destruction; it must die
// before the world, the store and the log it was given.
#include <array>

#include "app/event_log.h"
#include "engine/base/log.h"
#include "engine/core/event.h"
#include "platform/analytics/analytics.h"

namespace engine {
class PreferenceStore;
class World;
}  // namespace engine

namespace app {

class EventRecorder : public platform::AnalyticsSink {
public:
  // Analytics events are passed on to `analyticsNext` (the data directory's analytics log) when
  // it is not null. Not owned.
  EventRecorder(EventLog& log, engine::World& world, engine::PreferenceStore& store,
                platform::AnalyticsSink* analyticsNext = nullptr);
  ~EventRecorder() override;
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  void LogEvent(std::string_view name) override;
  // Records a log line as a "log" event; the log's lines come here by themselves, lines written
  // before the recorder existed may be handed in.
  void WriteLog(engine::LogLevel level, std::string_view text);

private:
  EventLog& log;
  engine::World& world;
  engine::PreferenceStore& store;
  platform::AnalyticsSink* analyticsNext;
  engine::SubscriptionId sceneLoaded, sceneUnloaded, statusChanged;
  engine::SubscriptionId killReported, rewardPaid, cutsceneChanged, waveSpawned;
  std::array<engine::SubscriptionId, 7> flowEvents{};  // started, paused, resumed, ended, restarted, won, failed
  int logSink = 0;
};

}  // namespace app
