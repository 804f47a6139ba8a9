/*
 * Keeps a process-wide list of named agent types, searched linearly by exact name, where
 * registering a name again replaces its settings.
 */
#include "engine/nav/nav_agent_type.h"

#include <algorithm>

#include "engine/base/log.h"

namespace engine {

NavAgentTypes& NavAgentTypes::Global() {
  static NavAgentTypes types;
  return types;
}

void NavAgentTypes::Register(std::string_view name, const NavAgentType& type) {
  if (name.empty()) {
    Log::Error("NavAgentTypes: the unnamed agent type is the navigation system's own; give the type a name");
    return;
  }
  auto entry = std::find_if(entries.begin(), entries.end(), [name](const Entry& e) { return e.name == name; });
  // A known name is overwritten in place, so names stay unique and a pointer from an earlier Find
  // shows the new settings.
  if (entry != entries.end()) {
    entry->type = type;
  } else {
    entries.push_back({std::string(name), type});
  }
}

const NavAgentType* NavAgentTypes::Find(std::string_view name) const {
  auto entry = std::find_if(entries.begin(), entries.end(), [name](const Entry& e) { return e.name == name; });
  // The pointer leads into the list itself, not to a copy; nullptr means the name is unknown, as
  // "" always is.
  return entry != entries.end() ? &entry->type : nullptr;
}

std::string NavAgentTypes::Names() const {
  std::string names;
  // The separator goes before each name but the first: "a" then "b" gives "a, b".
  for (const Entry& e : entries) names += (names.empty() ? "" : ", ") + e.name;
  return names.empty() ? "none" : names;
}

}  // namespace engine
