#pragma once
// Game-facing navigation queries on the current world's NavigationSystem.
#include <string_view>

#include "engine/base/math.h"

namespace engine {

struct NavMeshHit {
  Vec3 position{0.0f};    // the mesh point found [m]
  float distance = 0.0f;  // from the source position to it [m]
  bool hit = false;
};

// Which mesh a query reads.
struct NavMeshQueryFilter {
  std::string_view agentType;  // "" the unnamed agent type (nav_agent_type.h)
  int areaMask = -1;           // every area counts; kept for callers that pass one
};

class NavMeshQuery {
public:
  // Nearest mesh point within `maxDistance` [m] of `sourcePosition`; false when there is none
  // (or no navigation system). Every area counts; `areaMask` is kept for callers that pass one.
  static bool SamplePosition(Vec3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask = -1);
  // The same on the mesh of the filter's agent type; false too for a type that is not registered.
  static bool SamplePosition(Vec3 sourcePosition, NavMeshHit& hit, float maxDistance, const NavMeshQueryFilter& filter);
};

}  // namespace engine
