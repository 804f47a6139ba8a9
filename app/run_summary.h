#pragma once
// The short account of a headless run printed by `kestrel sim --summary`, gathered from the
// events as they are written.
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/event_log.h"

namespace app {

class RunSummary : public EventObserver {
public:
  void OnEvent(std::string_view type, std::span<const EventField> fields) override;

  // Prints the account of a run that lasted `gameTime` seconds of game time over `frames` frames.
  void Print(std::ostream& out, double gameTime, long frames) const;

private:
  std::vector<std::string> scenesLoaded;
  std::vector<std::string> statuses;
  std::vector<std::string> analytics;
  // Events counted by type (game flow, kills, waves, rewards); cutscenes by "cutscene_<phase>".
  std::map<std::string, int, std::less<>> counts;
  std::pair<std::string, std::string> lastReward;  // the coins before and after the last reward
  std::vector<std::string> firstErrors;
  int errors = 0;
};

}  // namespace app
