#include "scenario_expect.h"

#include <algorithm>
#include <functional>

namespace scenario_expect {
namespace {

using nlohmann::json;

// Whether each of `patterns` can have an event of its own among `candidates` (indices into
// `events`): the matching of patterns to events, one augmenting path at a time.
bool AllMatchApart(const json& patterns, const std::vector<json>& events, const std::vector<size_t>& candidates) {
  std::vector<int> takenBy(candidates.size(), -1);  // the pattern each candidate went to
  std::function<bool(size_t, std::vector<bool>&)> place = [&](size_t p, std::vector<bool>& tried) {
    for (size_t c = 0; c < candidates.size(); ++c) {
      if (tried[c] || !Matches(events[candidates[c]], patterns[p])) continue;
      tried[c] = true;
      if (takenBy[c] < 0 || place(static_cast<size_t>(takenBy[c]), tried)) {
        takenBy[c] = static_cast<int>(p);
        return true;
      }
    }
    return false;
  };
  for (size_t p = 0; p < patterns.size(); ++p) {
    std::vector<bool> tried(candidates.size(), false);
    if (!place(p, tried)) return false;
  }
  return true;
}

// The index after the last event of the earliest frame, from `from` on, whose events meet all of
// `patterns` apart, taking as few of its events as can be; nothing when no frame does.
std::optional<size_t> MatchSameFrame(const json& patterns, const std::vector<json>& events, size_t from) {
  for (size_t first = from; first < events.size();) {
    size_t end = first;
    while (end < events.size() && events[end].at("t") == events[first].at("t")) ++end;
    std::vector<size_t> candidates;
    for (size_t i = first; i < end; ++i) {
      candidates.push_back(i);
      if (candidates.size() >= patterns.size() && AllMatchApart(patterns, events, candidates)) return i + 1;
    }
    first = end;
  }
  return std::nullopt;
}

}  // namespace

bool Matches(const json& event, const json& pattern) {
  for (const auto& [key, value] : pattern.items()) {
    if (!event.contains(key) || event.at(key) != value) return false;
  }
  return true;
}

std::optional<std::string> UnmetExpectation(const json& expect, const std::vector<json>& events) {
  size_t from = 0;
  for (const json& entry : expect) {
    if (entry.is_object() && entry.contains("sameFrame")) {
      const json& patterns = entry.at("sameFrame");
      const bool wellFormed =
          patterns.is_array() && !patterns.empty() &&
          std::all_of(patterns.begin(), patterns.end(), [](const json& p) { return p.is_object(); });
      if (!wellFormed) return "expected " + entry.dump() + ": \"sameFrame\" takes a list of event patterns";
      const std::optional<size_t> next = MatchSameFrame(patterns, events, from);
      if (!next) return "expected " + entry.dump() + " in one frame after event " + std::to_string(from);
      from = *next;
      continue;
    }
    if (!entry.is_object()) return "expected " + entry.dump() + ": not an event pattern";
    size_t i = from;
    while (i < events.size() && !Matches(events[i], entry)) ++i;
    if (i == events.size()) return "expected " + entry.dump() + " after event " + std::to_string(from);
    from = i + 1;
  }
  return std::nullopt;
}

}  // namespace scenario_expect
