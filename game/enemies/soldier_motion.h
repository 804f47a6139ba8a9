#pragma once
// Steps the soldier's movement behaviours share: walking on along the agent's path, the
// locomotion blend, the travel test and random destinations.
#include <optional>

#include "engine/base/math.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class EnemyAI;

// "Blend" := the agent's remaining distance, at most `cap`; returns the value written.
float BlendToRemaining(const EnemyAI& soldier, engine::Animator& animator, const engine::NavMeshAgent& agent,
                       float cap);
// Lets the agent move and plays locomotion (not scared, "Locomotion" triggered, blended as
// above); returns the blend written.
float MoveOn(const EnemyAI& soldier, engine::Animator& animator, engine::NavMeshAgent& agent, float cap);
// Still on its way: more than the stopping distance left on a complete, fresh path, and no
// reset asked for.
bool IsTravelling(const engine::NavMeshAgent& agent, bool resetPath);
// The agent's velocity is zero.
bool IsStill(const engine::NavMeshAgent& agent);
// r drawn from [minRadius, maxRadius]; the navigation-mesh point nearest `origin` + r times a
// random point inside the unit sphere, within r of it; none when the mesh has no point there.
std::optional<engine::Vec3> RandomMeshPoint(engine::Vec3 origin, float minRadius, float maxRadius);

}  // namespace game
