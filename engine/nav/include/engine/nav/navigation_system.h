#pragma once
// The scene side of navigation: one per world. Builds the navigation mesh from the geometry
// under NavMeshSurface components of the loaded scenes each time a scene loads (BuildNow builds
// it on demand), owns the agents of every enabled NavMeshAgent and steps them in the fixed step
// before the physics step. A rebuild keeps the agents: each is placed again where it stands and
// sent on to its destination.
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/nav/nav_agents.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavMeshAgent;
class Scene;
class TypeRegistry;
class World;
enum class LoadSceneMode;

class NavigationSystem {
public:
  // Hooks itself into `world` (and into its PhysicsSystem when there is one), which must
  // outlive it. Create it after the PhysicsSystem.
  explicit NavigationSystem(World& world, NavMeshBuildSettings settings = {}, NavAgentsSettings agentSettings = {});
  ~NavigationSystem();
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  // The system of World::Current(), or nullptr.
  static NavigationSystem* Current();
  static NavigationSystem* Of(const World& world);

  // Rebuilds the mesh from the loaded scenes now; false (and an error line) when the geometry
  // gives no mesh, which leaves the agents off the mesh.
  bool BuildNow();
  // The mesh, or nullptr before a successful build.
  const NavMesh* mesh() const { return mesh_ ? &*mesh_ : nullptr; }
  NavAgents* agents() { return agents_.get(); }

  // Nearest mesh point within `maxDistance` [m] of `point`, or none.
  std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance) const;

  // Moves every agent by `dt` seconds and writes their transforms: what the step hook does.
  void Step(float dt);

  // --- used by NavMeshAgent
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);

private:
  void OnSceneLoaded(Scene& scene, LoadSceneMode mode);
  // Adds the agent's low-level agent where its object stands and sends it on its way.
  void Place(NavMeshAgent& agent);
  void CollectGeometry();

  World* world_;
  NavMeshBuildSettings settings;
  NavAgentsSettings agentSettings;
  std::optional<NavMesh> mesh_;
  std::unique_ptr<NavAgents> agents_;
  std::vector<NavMeshAgent*> registered;  // enabled agents, in order of enabling
  std::vector<Vec3> vertices;             // level geometry of the last build [m]
  std::vector<int> indices;
  bool hookedToPhysics = false;
};

// Registers the navigation components for content files.
void RegisterNavigationTypes(TypeRegistry& registry);

}  // namespace engine
