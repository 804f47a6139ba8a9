#pragma once
// A scenario's "expect" list checked against a run's event log. Each entry is a pattern, which
// matches an event when every field it gives is equal, or a group
// {"sameFrame": [pattern, ...]}: its patterns match distinct events of one frame (the same "t"),
// in any order, for things the game does at one moment in no order of its own (the soldiers one
// blast kills). Each entry matches after the event the entry before it matched; after a group,
// after the last of its events.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenario_expect {

// Every given field of `pattern` equals the event's.
bool Matches(const nlohmann::json& event, const nlohmann::json& pattern);

// Why `events` do not meet `expect`, or nothing when they do.
std::optional<std::string> UnmetExpectation(const nlohmann::json& expect, const std::vector<nlohmann::json>& events);

}  // namespace scenario_expect
