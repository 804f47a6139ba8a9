#pragma once
// Game-facing navigation queries on the current world's NavigationSystem.
#include "engine/base/math.h"

namespace engine {

struct NavMeshHit {
  Vec3 position{0.0f};    // the mesh point found [m]
  float distance = 0.0f;  // from the source position to it [m]
  bool hit = false;
};

class NavMeshQuery {
public:
  // Nearest mesh point within `maxDistance` [m] of `sourcePosition`; false when there is none
  // (or no navigation system). Every area counts; `areaMask` is kept for callers that pass one.
  static bool SamplePosition(Vec3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask = -1);
};

}  // namespace engine
