/*
 * Builds navigation meshes from the static colliders under marked surfaces, one for each agent
 * type in use, and walks the registered agents over them in every fixed step. A scene load runs
 * BuildNow, which collects the geometry, drops all meshes and places the agents again; meshes of
 * named types are built when first asked for, from the same collected arrays. Agents hold a raw
 * pointer to the NavAgents they are placed in, so those pointers are cleared before a NavAgents is
 * destroyed.
 */
#include "engine/nav/navigation_system.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/core/world_systems.h"
#include "engine/nav/nav_agent_type.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_mesh_query.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// A transform moved further than this [m] since the agent wrote it was moved by code.
constexpr float kMovedByCode = 1e-4f;

// A quad a-b-c-d as two triangles facing `outward`: navigation takes a triangle as facing the
// way cross(b - a, c - a) points.
void AddQuad(std::vector<Vec3>& vertices, std::vector<int>& indices, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
  const int first = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  // With a = (0,0,0), b = (0,0,1) and c = (1,0,1) the cross product is (0,1,0). For an outward of
  // +y the dot product is 1 and the corners are used as 0,1,2 and 0,2,3; for -y it is -1 and each
  // triangle is reversed to 0,2,1 and 0,3,2.
  if (glm::dot(glm::cross(b - a, c - a), outward) >= 0.0f) {
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  } else {
    indices.insert(indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
  }
}

void AddBox(std::vector<Vec3>& vertices, std::vector<int>& indices, const BoxCollider& box) {
  const Transform& t = box.transform();
  const Vec3 half = box.size() * 0.5f;
  // The signs pick a corner in the object's frame: a size of (2,4,6) and a center of (0,1,0) put
  // corner(1, 1, 1) at (1,3,3) before the transform is applied.
  auto corner = [&](float x, float y, float z) { return t.TransformPoint(box.center() + half * Vec3(x, y, z)); };
  const Vec3 p000 = corner(-1, -1, -1), p001 = corner(-1, -1, 1), p010 = corner(-1, 1, -1), p011 = corner(-1, 1, 1);
  const Vec3 p100 = corner(1, -1, -1), p101 = corner(1, -1, 1), p110 = corner(1, 1, -1), p111 = corner(1, 1, 1);
  const Vec3 up = t.TransformDirection(kUp), right = t.TransformDirection(kRight);
  const Vec3 forward = t.TransformDirection(kForward);
  // The four corners of each face must go round its edge, in either direction, because AddQuad
  // splits along a-c and corrects only the facing. A zigzag order would give overlapping triangles
  // and leave part of the face open.
  AddQuad(vertices, indices, p010, p011, p111, p110, up);
  AddQuad(vertices, indices, p000, p100, p101, p001, -up);
  AddQuad(vertices, indices, p000, p001, p011, p010, -right);
  AddQuad(vertices, indices, p100, p110, p111, p101, right);
  AddQuad(vertices, indices, p000, p010, p110, p100, -forward);
  AddQuad(vertices, indices, p001, p101, p111, p011, forward);
}

void AddMesh(std::vector<Vec3>& vertices, std::vector<int>& indices, const MeshCollider& mesh) {
  const Transform& t = mesh.transform();
  // The mesh's own indices count from 0, so they are shifted past the vertices already collected:
  // with 8 vertices present, index 2 becomes 10.
  const int first = static_cast<int>(vertices.size());
  for (Vec3 p : mesh.vertices) vertices.push_back(t.TransformPoint(mesh.center() + p));
  for (int i : mesh.indices) indices.push_back(first + i);
}

// Level geometry: on, and not moved by, the simulation.
bool IsStaticGeometry(const Collider& c) {
  if (!c.isActiveAndEnabled() || c.IsDestroying() || c.isTrigger()) return false;
  const Rigidbody* body = c.attachedRigidbody();
  // Colliders of a dynamic body are left out, as the simulation would carry them away from the
  // mesh built around them. Kinematic bodies count as level geometry where they stand at the time
  // of the build.
  return body == nullptr || body->isKinematic;
}

std::string UnknownType(std::string_view agentType) {
  return "no agent type '" + std::string(agentType) + "' is registered (there are " + NavAgentTypes::Global().Names() +
         ")";
}

}  // namespace

NavigationSystem::NavigationSystem(World& world, NavMeshBuildSettings buildSettings, NavAgentsSettings agents)
    : world_(&world), settings(buildSettings), agentSettings(agents) {
  WorldSystems<NavigationSystem>::Add(world, *this, "NavigationSystem");
  // This first entry keeps an empty agent type and stays at the front for the system's whole life;
  // mesh(), agents() and BuildNow rely on front() being there.
  typeMeshes.push_back(std::make_unique<TypeMesh>());
  // The clamp matters because a negative capacity converted to size_t would ask for an enormous
  // reservation: -1 reserves 0 instead.
  registered.reserve(static_cast<size_t>(std::max(agentSettings.capacity, 0)));
  auto step = [](void* self, float dt) { static_cast<NavigationSystem*>(self)->Step(dt); };
  // Agents move before the physics step so colliders they carry meet things in it.
  if (PhysicsSystem* physics = PhysicsSystem::Of(world)) {
    physics->AddPreStepHook(this, step);
    hookedToPhysics = true;
  } else {
    world.AddHook(LoopPhase::Physics, this,
                  [](void* self, World& w) { static_cast<NavigationSystem*>(self)->Step(w.time.fixedDeltaTime); });
  }
  world.sceneLoaded.Subscribe(this, &NavigationSystem::OnSceneLoaded);
}

NavigationSystem::~NavigationSystem() {
  world_->sceneLoaded.Unsubscribe(this, &NavigationSystem::OnSceneLoaded);
  if (hookedToPhysics) {
    // The physics system is looked up again rather than remembered, since it may have been
    // destroyed first.
    if (PhysicsSystem* physics = PhysicsSystem::Of(*world_)) physics->RemovePreStepHooks(this);
  }
  world_->RemoveHooks(this);
  // Agents can outlive the system. Clearing their links before the meshes go leaves them no
  // pointer into freed memory, and a null system lets them be registered elsewhere without calling
  // back here.
  for (NavMeshAgent* agent : registered) {
    agent->system = nullptr;
    agent->placedIn = nullptr;
    agent->agent = {};
  }
  typeMeshes.clear();
  WorldSystems<NavigationSystem>::Remove(*this);
}

NavigationSystem* NavigationSystem::Current() { return WorldSystems<NavigationSystem>::Current(); }

NavigationSystem* NavigationSystem::Of(const World& world) { return WorldSystems<NavigationSystem>::Of(world); }

void NavigationSystem::OnSceneLoaded(Scene& /*scene*/, LoadSceneMode /*mode*/) { BuildNow(); }

void NavigationSystem::CollectGeometry() {
  vertices.clear();
  indices.clear();
  std::vector<NavMeshSurface*> marked;
  world_->FindObjectsOfType(marked);
  std::vector<Collider*> colliders;
  for (const NavMeshSurface* surface : marked) {
    colliders.clear();
    surface->gameObject().GetComponentsInChildren(colliders);
    for (const Collider* c : colliders) {
      if (!IsStaticGeometry(*c)) continue;
      // Boxes and meshes are the only shapes that add triangles; spheres and capsules are passed
      // over.
      if (const auto* box = dynamic_cast<const BoxCollider*>(c)) AddBox(vertices, indices, *box);
      if (const auto* mesh = dynamic_cast<const MeshCollider*>(c)) AddMesh(vertices, indices, *mesh);
    }
  }
}

// Replaces everything built so far and returns whether the unnamed type got a mesh; failures of
// named types show only in the log. Agents stay registered throughout and keep a requested
// destination.
bool NavigationSystem::BuildNow() {
  CollectGeometry();
  // The handles point into the NavAgents reset below, so they are dropped first.
  for (NavMeshAgent* agent : registered) {
    agent->placedIn = nullptr;
    agent->agent = {};
  }
  for (const std::unique_ptr<TypeMesh>& typeMesh : typeMeshes) {
    // The agents were made from the mesh, so they are released before it.
    typeMesh->agents.reset();
    typeMesh->mesh.reset();
    typeMesh->tried = false;
  }
  // This reference stays good while Place adds entries to typeMeshes, because the vector holds
  // pointers and growing it does not move the TypeMesh itself.
  TypeMesh& unnamed = *typeMeshes.front();
  Build(unnamed);
  // The other types are built as their agents are placed again.
  for (NavMeshAgent* agent : registered) Place(*agent);
  return unnamed.mesh.has_value();
}

void NavigationSystem::Build(TypeMesh& typeMesh) {
  // Set before any early return, so a type that fails is not built again at each lookup. Only
  // BuildNow clears it.
  typeMesh.tried = true;
  if (indices.empty()) return;
  // A named type replaces just the four agent fields of the shared settings. These are hashed into
  // the key, so types that differ in them get separate files in the same directory.
  NavMeshBuildSettings built = settings;
  if (!typeMesh.agentType.empty()) {
    const NavAgentType* type = NavAgentTypes::Global().Find(typeMesh.agentType);
    if (type == nullptr) return;  // TypeMeshOf makes meshes of registered types only
    built.agentRadius = type->radius;
    built.agentHeight = type->height;
    built.agentMaxClimb = type->maxClimb;
    built.agentMaxSlope = type->maxSlope;
  }
  // A baked mesh is used only if its key matches the current geometry and settings exactly;
  // otherwise the code falls through to the cache or a build.
  if (!bakedMeshes.empty()) typeMesh.mesh = LoadFiledNavMesh(bakedMeshes, NavMeshKey(vertices, indices, built));
  if (!typeMesh.mesh) {
    // Counts each attempt not served by a baked mesh, including one then answered from meshCache
    // and one that fails.
    ++meshesMade;
    NavMeshResult result = meshCache.empty() ? NavMesh::Build(vertices, indices, built)
                                             : BuildOrLoadNavMesh(meshCache, vertices, indices, built);
    if (!result.Ok()) {
      const std::string type = typeMesh.agentType.empty() ? "" : " for agent type '" + typeMesh.agentType + "'";
      Log::Error("NavigationSystem: the level geometry gives no navigation mesh" + type + " (" +
                 ToString(result.status.code) + ": " + result.status.detail + "); its agents stay off the mesh");
      return;
    }
    typeMesh.mesh = std::move(result.value);
  }
  typeMesh.agents = std::make_unique<NavAgents>(*typeMesh.mesh, agentSettings);
}

// Finds or creates the entry of a type and builds it on first use. Null means the name is not
// registered; a returned entry may still have no mesh and no agents if its build failed.
NavigationSystem::TypeMesh* NavigationSystem::TypeMeshOf(std::string_view agentType) {
  auto found = std::find_if(typeMeshes.begin(), typeMeshes.end(),
                            [agentType](const std::unique_ptr<TypeMesh>& s) { return s->agentType == agentType; });
  TypeMesh* typeMesh = found != typeMeshes.end() ? found->get() : nullptr;
  if (typeMesh == nullptr) {
    // Checked before an entry is added, so an unknown name leaves nothing behind and is found once
    // it has been registered.
    if (NavAgentTypes::Global().Find(agentType) == nullptr) return nullptr;
    typeMeshes.push_back(std::make_unique<TypeMesh>());
    typeMesh = typeMeshes.back().get();
    typeMesh->agentType = agentType;
  }
  // Builds from the arrays left by the last CollectGeometry. Before the first one they are empty,
  // so the attempt yields nothing until BuildNow resets it.
  if (!typeMesh->tried) Build(*typeMesh);
  return typeMesh;
}

// Only reads what BuildNow made, unlike the overload taking a type, which can run a whole build on
// its first call.
const NavMesh* NavigationSystem::mesh() const {
  const TypeMesh& unnamed = *typeMeshes.front();
  return unnamed.mesh ? &*unnamed.mesh : nullptr;
}

NavAgents* NavigationSystem::agents() { return typeMeshes.front()->agents.get(); }

const NavMesh* NavigationSystem::mesh(std::string_view agentType) {
  const TypeMesh* typeMesh = TypeMeshOf(agentType);
  // Only an unknown name is logged here, at each call; a failed build was already logged once by
  // Build.
  if (typeMesh == nullptr) Log::Error("NavigationSystem: " + UnknownType(agentType));
  return typeMesh != nullptr && typeMesh->mesh ? &*typeMesh->mesh : nullptr;
}

std::optional<Vec3> NavigationSystem::SamplePosition(Vec3 point, float maxDistance, std::string_view agentType) {
  const NavMesh* found = mesh(agentType);
  if (found == nullptr) return std::nullopt;
  return found->SamplePosition(point, maxDistance);
}

void NavigationSystem::Register(NavMeshAgent& agent) {
  if (agent.system == this) return;
  if (agent.system != nullptr) agent.system->Unregister(agent);
  agent.system = this;
  // The agent is listed even if Place finds no mesh for it, so the next BuildNow tries again.
  registered.push_back(&agent);
  Place(agent);
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
  if (agent.system != this) return;
  if (agent.placedIn != nullptr && agent.placedIn->IsValid(agent.agent)) agent.placedIn->Remove(agent.agent);
  agent.placedIn = nullptr;
  agent.agent = {};
  agent.system = nullptr;
  std::erase(registered, &agent);
}

// Forgets the old handle without removing it from its NavAgents, so the caller must have done that
// or be about to destroy them. Register and BuildNow both arrive with the handle already cleared.
void NavigationSystem::Place(NavMeshAgent& agent) {
  agent.agent = {};
  agent.placedIn = nullptr;
  // Starting from the current position keeps the first Step from taking the placement for a move
  // made by code.
  agent.writtenPosition = agent.transform().Position();
  TypeMesh* typeMesh = TypeMeshOf(agent.agentType);
  if (typeMesh == nullptr) {
    Log::Error("NavMeshAgent on '" + agent.gameObject().name + "' stays off the mesh: " + UnknownType(agent.agentType));
    return;
  }
  NavAgents* agents = typeMesh->agents.get();
  if (agents == nullptr) return;
  agent.placedIn = agents;
  agent.agent = agents->Add(agent.writtenPosition, agent.transform().Rotation(), agent.Params());
  // Carries a destination over a rebuild, or applies one requested before the agent had a mesh.
  if (agent.hasRequest) agents->SetDestination(agent.agent, agent.requested);
}

// Works in three passes: all transforms are read, then every NavAgents steps, then results are
// written back. Keeping them apart means the agents step together from up-to-date positions
// instead of a mix of old and new ones.
void NavigationSystem::Step(float dt) {
  for (NavMeshAgent* agent : registered) {
    NavAgents* agents = agent->placedIn;
    if (agents == nullptr || !agents->IsValid(agent->agent)) continue;
    agents->SetParams(agent->agent, agent->Params());
    const Transform& t = agent->transform();
    const Vec3 position = t.Position();
    agent->stepStart = position;
    // If the agent last wrote x = 2 and the object is now at 2.5, the 0.5 m gap exceeds 0.0001 and
    // the agent is warped there. A gap of 0.00005 is taken as rounding and ignored.
    if (glm::length(position - agent->writtenPosition) > kMovedByCode) agents->Warp(agent->agent, position);
    // It turns on from wherever its object faces now, whoever turned it there.
    if (agent->updateRotation) agents->SetRotation(agent->agent, t.Rotation());
  }
  for (const std::unique_ptr<TypeMesh>& typeMesh : typeMeshes) {
    if (typeMesh->agents) typeMesh->agents->Step(dt);
  }
  for (NavMeshAgent* agent : registered) {
    const NavAgents* agents = agent->placedIn;
    if (agents == nullptr || !agents->IsValid(agent->agent)) continue;
    Transform& t = agent->transform();
    if (!agents->IsOnNavMesh(agent->agent)) {
      // An agent off the mesh does not move its object. Taking this position as the new baseline
      // means it is warped again only if the object moves further.
      agent->writtenPosition = agent->stepStart;
      continue;
    }
    const Vec3 position = agents->Position(agent->agent);
    // An agent at rest leaves its transform unwritten, so what watches it is not told.
    agent->writtenPosition = agent->stepStart;
    if (position != agent->stepStart) {
      t.SetPosition(position);
      // Read back instead of copying `position`, so that rounding inside the transform is not
      // mistaken for a move at the next step.
      agent->writtenPosition = t.Position();
    }
    // The agent turns its object only as it walks (it turns only while moving); a stopped one
    // leaves the facing to the game, which may be aiming.
    if (agent->updateRotation && !agent->stopped) {
      const Quat rotation = agents->Rotation(agent->agent);
      if (rotation != t.Rotation()) t.SetRotation(rotation);
    }
  }
}

bool NavMeshQuery::SamplePosition(Vec3 sourcePosition, NavMeshHit& hit, float maxDistance, int /*areaMask*/) {
  return SamplePosition(sourcePosition, hit, maxDistance, NavMeshQueryFilter{});
}

bool NavMeshQuery::SamplePosition(Vec3 sourcePosition, NavMeshHit& hit, float maxDistance,
                                  const NavMeshQueryFilter& filter) {
  // Cleared before anything can fail, so a false return never leaves the result of an earlier
  // query in `hit`.
  hit = {};
  NavigationSystem* system = NavigationSystem::Current();
  if (system == nullptr) {
    Log::Error("NavMeshQuery::SamplePosition: the world has no NavigationSystem; create one with the world");
    return false;
  }
  const std::optional<Vec3> found = system->SamplePosition(sourcePosition, maxDistance, filter.agentType);
  if (!found) return false;
  // The distance is the straight line in all three axes: a point 2 m directly above the found
  // position reports 2.
  hit = {.position = *found, .distance = glm::length(*found - sourcePosition), .hit = true};
  return true;
}

void RegisterNavigationTypes(TypeRegistry& registry) {
  registry.Register<NavMeshAgent>();
  registry.Register<NavMeshSurface>();
}

}  // namespace engine
