#pragma once
// Kinds of agents that need a walkable surface of their own: a wide vehicle keeps further from
// walls and ledges than a person, passes under fewer things and climbs less. Each kind is named;
// a NavMeshAgent names its kind, and the navigation system builds one mesh per kind from the same
// level geometry. The unnamed kind ("") is the system's own build settings.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct NavAgentType {
  float radius = 0.5f;     // [m] walls and ledges are kept this far from the surface edge
  float height = 2.0f;     // [m] lowest ceiling the agent passes under
  float maxClimb = 0.4f;   // [m] highest step it drives or walks up or down
  float maxSlope = 45.0f;  // [deg] steepest ground it takes
};

// The named kinds a game defines at set-up.
class NavAgentTypes {
public:
  static NavAgentTypes& Global();

  // Adds the kind `name`, or replaces its sizes; an empty name is refused with an error line.
  void Register(std::string_view name, const NavAgentType& type);
  // The kind of that name, or nullptr.
  const NavAgentType* Find(std::string_view name) const;
  // The registered names, comma-separated, for messages.
  std::string Names() const;

private:
  struct Entry {
    std::string name;
    NavAgentType type;
  };
  std::vector<Entry> entries;
};

}  // namespace engine
