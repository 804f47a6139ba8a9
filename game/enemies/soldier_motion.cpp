/*
 * Helpers with no state of their own, through which a soldier's movement behaviours drive its
 * agent and animator. MoveOn releases the agent and hands over to BlendToRemaining, so locomotion
 * is weighted by the path left; IsTravelling and IsStill only read the agent.
 */
#include "game/enemies/soldier_motion.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/base/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_query.h"
#include "game/enemies/enemy_ai.h"

namespace game {

float BlendToRemaining(const EnemyAI& soldier, engine::Animator& animator, const engine::NavMeshAgent& agent,
                       float cap) {
  // With a cap of 1, 6 m left writes 1 and 0.4 m left writes 0.4, so the blend falls off near the
  // destination.
  const float blend = std::min(agent.remainingDistance(), cap);
  animator.SetFloat(soldier.Blend, blend);
  return blend;
}

float MoveOn(const EnemyAI& soldier, engine::Animator& animator, engine::NavMeshAgent& agent, float cap) {
  agent.isStopped(false);
  animator.SetBool(soldier.Scared, false);
  animator.SetTrigger(soldier.Locomotion);
  return BlendToRemaining(soldier, animator, agent, cap);
}

bool IsTravelling(const engine::NavMeshAgent& agent, bool resetPath) {
  return agent.remainingDistance() > agent.stoppingDistance &&
         agent.pathStatus() == engine::NavMeshPathStatus::PathComplete && !agent.isPathStale() && !resetPath;
}

bool IsStill(const engine::NavMeshAgent& agent) { return engine::Length(agent.velocity()) < 1e-5f; }

std::optional<engine::Vec3> RandomMeshPoint(engine::Vec3 origin, float minRadius, float maxRadius) {
  engine::Random& random = engine::Random::Global();
  const float radius = random.Range(minRadius, maxRadius);
  // The radius serves twice: at 4 the candidate lies within 4 m of the origin, and the mesh point
  // up to 4 m from that.
  const engine::Vec3 candidate = origin + radius * random.InsideUnitSphere();
  engine::NavMeshHit hit;
  if (!engine::NavMeshQuery::SamplePosition(candidate, hit, radius)) return std::nullopt;
  return hit.position;
}

}  // namespace game
