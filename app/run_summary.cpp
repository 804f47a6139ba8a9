/*
 * Tallies a run's events as they arrive and prints the totals when asked. OnEvent sorts each event
 * by type: scenes, statuses and analytics names join lists in order of arrival, error texts go to
 * a capped list beside a full count, and other types are counted by name in one map. Print only
 * reads that state, so it reports whatever has arrived by then.
 */
#include "app/run_summary.h"

#include <cstdio>

namespace app {
namespace {

constexpr size_t kErrorsShown = 5;

const EventValue* FindValue(std::span<const EventField> fields, std::string_view name) {
  for (const EventField& f : fields) {
    if (f.name == name) return &f.value;
  }
  return nullptr;
}

// A missing field gives an empty view, so its event is still recorded, under an empty name.
// Callers copy the view at once.
std::string_view Find(std::span<const EventField> fields, std::string_view name) {
  const EventValue* value = FindValue(fields, name);
  return value != nullptr ? value->Text() : std::string_view{};
}

// Kept as the JSON text of the value, so it is printed without being parsed; empty when the field
// is missing.
std::string Number(std::span<const EventField> fields, std::string_view name) {
  std::string json;
  if (const EventValue* value = FindValue(fields, name)) value->AppendJson(json);
  return json;
}

void PrintList(std::ostream& out, const char* label, const std::vector<std::string>& items) {
  out << label << ": ";
  if (items.empty()) out << "none";
  for (size_t i = 0; i < items.size(); ++i) out << (i > 0 ? ", " : "") << items[i];
  out << '\n';
}

}  // namespace

void RunSummary::OnEvent(std::string_view type, std::span<const EventField> fields) {
  if (type == "scene_loaded") {
    scenesLoaded.emplace_back(Find(fields, "name"));
  } else if (type == "status") {
    statuses.emplace_back(Find(fields, "status"));
  } else if (type == "analytics") {
    analytics.emplace_back(Find(fields, "name"));
  } else if (type == "cutscene") {
    ++counts[std::string("cutscene_").append(Find(fields, "phase"))];
  } else if (type == "reward") {
    ++counts["reward"];
    lastReward = {Number(fields, "before"), Number(fields, "after")};
  } else if (type == "log") {
    // Lines of other levels are dropped here and do not show up in the counts either.
    if (Find(fields, "level") != "error") return;
    if (firstErrors.size() < kErrorsShown) firstErrors.emplace_back(Find(fields, "text"));
    ++errors;
  } else {
    // The map's std::less<> lets it search by view; a string is built only for the first event of
    // a type.
    auto it = counts.find(type);
    if (it == counts.end()) it = counts.emplace(std::string(type), 0).first;
    ++it->second;
  }
}

void RunSummary::Print(std::ostream& out, double gameTime, long frames) const {
  // Looks up with find, as operator[] would add entries and cannot be used in a const method.
  auto count = [this](std::string_view type) {
    auto it = counts.find(type);
    return it == counts.end() ? 0 : it->second;
  };
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", gameTime);
  out << "ran " << time << " s of game time in " << frames << " frames\n";
  PrintList(out, "scenes loaded", scenesLoaded);
  PrintList(out, "status changes", statuses);
  out << "game events: started " << count("game_started") << ", paused " << count("game_paused") << ", resumed "
      << count("game_resumed") << ", ended " << count("game_ended") << ", restarted " << count("game_restarted")
      << '\n';
  out << "kills: " << count("kill") << ", wins: " << count("win") << ", fails: " << count("fail") << '\n';
  out << "waves: " << count("wave") << ", cutscenes: started " << count("cutscene_start") << ", skipped "
      << count("cutscene_skip") << ", ended " << count("cutscene_end") << '\n';
  out << "rewards: " << count("reward");
  if (count("reward") > 0) out << ", coins " << lastReward.first << " -> " << lastReward.second;
  out << '\n';
  PrintList(out, "analytics events", analytics);
  out << "errors: " << errors << '\n';
  for (const std::string& e : firstErrors) out << "  " << e << '\n';
  // With 7 errors, the first 5 texts are printed and then "... and 2 more".
  if (errors > static_cast<int>(firstErrors.size())) {
    out << "  ... and " << errors - static_cast<int>(firstErrors.size()) << " more\n";
  }
}

}  // namespace app
