#pragma once
// The scene side of navigation: one per world. Makes the navigation mesh from the geometry
// under NavMeshSurface components of the loaded scenes each time a scene loads (BuildNow makes
// it on demand): read from the bake when one is set and holds this geometry, else built
// (through the cache when one is set). It owns the agents of every enabled NavMeshAgent and
// steps them in the fixed step before the physics step. A rebuild keeps the agents: each is
// placed again where it stands and sent on to its destination. Each agent type
// (nav_agent_type.h) walks a mesh of its own, made from the same geometry the first time an
// agent or a query of that type needs it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

  // Keeps built meshes in `directory` and reads them back when the same geometry and settings
  // come again (nav_mesh_cache.h); empty (the default) builds every time.
  void SetMeshCache(std::filesystem::path directory) { meshCache = std::move(directory); }
  // Reads meshes baked with the content from `directory` (filed as the cache files them) before
  // building or asking the cache; never writes there. Empty (the default) reads none.
  void SetBakedMeshes(std::filesystem::path directory) { bakedMeshes = std::move(directory); }
  // Meshes made from the level geometry so far (built, or read back from the cache), not read
  // from the bake: one per agent type in use each time a scene loads or BuildNow runs.
  int MeshesMade() const { return meshesMade; }

  // Rebuilds the meshes from the loaded scenes now; false (and an error line) when the geometry
  // gives no mesh for the unnamed agent type, which leaves its agents off the mesh.
  bool BuildNow();
  // The unnamed agent type's mesh and agents, or nullptr before a successful build.
  const NavMesh* mesh() const;
  NavAgents* agents();
  // The mesh of `agentType` ("" the unnamed one), built now if it is not yet; nullptr when the
  // type is not registered or the geometry gives no mesh for it.
  const NavMesh* mesh(std::string_view agentType);

  // Nearest point of `agentType`'s mesh within `maxDistance` [m] of `point`, or none.
  std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance, std::string_view agentType = {});

  // Moves every agent by `dt` seconds and writes their transforms: what the step hook does.
  void Step(float dt);

  // --- used by NavMeshAgent
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);

private:
  // One agent type's mesh and the agents on it.
  struct TypeMesh {
    std::string agentType;
    std::optional<NavMesh> mesh;
    std::unique_ptr<NavAgents> agents;  // views the mesh: reset first
    bool tried = false;                 // built (or failed) from the current geometry
  };

  void OnSceneLoaded(Scene& scene, LoadSceneMode mode);
  // Adds the agent's low-level agent where its object stands and sends it on its way.
  void Place(NavMeshAgent& agent);
  void CollectGeometry();
  // The mesh of `agentType`, built from the current geometry if it is not yet; nullptr for a
  // type that is not registered.
  TypeMesh* TypeMeshOf(std::string_view agentType);
  void Build(TypeMesh& surface);

  World* world_;
  NavMeshBuildSettings settings;
  NavAgentsSettings agentSettings;
  std::vector<std::unique_ptr<TypeMesh>> typeMeshes;  // [0] the unnamed type; addresses stay put
  std::vector<NavMeshAgent*> registered;              // enabled agents, in order of enabling
  std::vector<Vec3> vertices;                         // level geometry of the last build [m]
  std::vector<int> indices;
  bool hookedToPhysics = false;
  std::filesystem::path meshCache;
  std::filesystem::path bakedMeshes;
  int meshesMade = 0;
};

// Registers the navigation components for content files.
void RegisterNavigationTypes(TypeRegistry& registry);

}  // namespace engine
