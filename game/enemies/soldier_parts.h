#pragma once
// What both kinds of foot soldier do alike at creation and on a change of state.
#include "engine/core/ref.h"

namespace engine {
class Animator;
class Behaviour;
class NavMeshAgent;
}  // namespace engine

namespace game {

// Fills an empty `animator` with the soldier's own and returns the soldier's agent. Without
// either, refuses `soldier` (every behaviour works through both) and returns nullptr.
engine::NavMeshAgent* TakeSoldierParts(engine::Behaviour& soldier, engine::Ref<engine::Animator>& animator);
// Logs "ai_state <object>: <from> -> <to>" without allocating.
void LogStateChange(const engine::Behaviour& soldier, const char* from, const char* to);

}  // namespace game
