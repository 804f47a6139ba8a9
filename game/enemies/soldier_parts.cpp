/*
 * Fetches the two parts a foot soldier works through, and writes its state changes to the log. The
 * returned agent doubles as the success flag: nullptr means the soldier has been refused.
 */
#include "game/enemies/soldier_parts.h"

#include <cstdio>
#include <string>

#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"

namespace game {

engine::NavMeshAgent* TakeSoldierParts(engine::Behaviour& soldier, engine::Ref<engine::Animator>& animator) {
  engine::GameObject& self = soldier.gameObject();
  // An animator that is already set is kept.
  if (!animator) animator = self.GetComponent<engine::Animator>();
  engine::NavMeshAgent* agent = self.GetComponent<engine::NavMeshAgent>();
  if (!animator || agent == nullptr) {
    // With both parts missing, only the Animator is named.
    soldier.Refuse(std::string("has no ") + (!animator ? "Animator" : "NavMeshAgent"));
    return nullptr;
  }
  return agent;
}

void LogStateChange(const engine::Behaviour& soldier, const char* from, const char* to) {
  char line[160];  // formatted in place: no allocation for a state change
  // A line over 159 characters is cut off, not overrun.
  std::snprintf(line, sizeof line, "ai_state %s: %s -> %s", soldier.gameObject().name.c_str(), from, to);
  engine::Log::Info(line);
}

}  // namespace game
