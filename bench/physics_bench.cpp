// The physics world against Bullet used directly, over the same scene: 1,000 static boxes and
// 200 dynamic bodies. Each of our calls runs beside its baseline; "allocs" counts heap
// allocations (operator new and Bullet's own allocator) per call.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "bench/support/allocation_counter.h"
#include "engine/base/random.h"
#include "engine/physics/physics_world.h"

namespace {

void* CountedMalloc(std::size_t size) {
  bench_support::CountForeignAllocation();
  return std::malloc(size == 0 ? 1 : size);
}

void CountedFree(void* block) { std::free(block); }

// Bullet allocates through its own hook, not operator new: count those too.
const bool bulletCounted = [] {
  btAlignedAllocSetCustom(CountedMalloc, CountedFree);
  return true;
}();

}  // namespace

namespace {

using engine::BodyId;
using engine::BodyKind;
using engine::Quat;
using engine::Vec3;

constexpr int kStaticBoxes = 1000;  // a 40 x 25 grid of blocks 2 m apart
constexpr int kDynamicBodies = 200;
constexpr float kStep = 0.02f;
constexpr int kQueries = 1024;
constexpr float kProbeRadius = 2.5f;
constexpr Vec3 kCastHalfExtents{0.5f, 0.5f, 0.5f};

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }

struct BlockDef {
  Vec3 position;
  Vec3 halfExtents;
};

struct BallDef {
  Vec3 position;
  float radius;
  bool box;  // a box of that half size, else a sphere
};

// The scene both worlds are built from, and the query inputs both are asked.
struct Scene {
  std::vector<BlockDef> blocks;
  std::vector<BallDef> balls;
  std::vector<Vec3> origins;     // above the field
  std::vector<Vec3> directions;  // mostly downwards, unit
  std::vector<Quat> turns;
  std::vector<Vec3> centers;  // near the ground

  Scene() {
    engine::Random random(7);
    for (int i = 0; i < kStaticBoxes; ++i) {
      const float height = random.Range(0.5f, 1.5f);
      const int row = i / 40;
      blocks.push_back({{2.0f * (i % 40), height, 2.0f * row}, {0.9f, height, 0.9f}});
    }
    for (int i = 0; i < kDynamicBodies; ++i)
      balls.push_back({{random.Range(2.0f, 76.0f), random.Range(4.0f, 14.0f), random.Range(2.0f, 46.0f)},
                       random.Range(0.3f, 0.6f),
                       i % 2 == 0});
    for (int i = 0; i < kQueries; ++i) {
      origins.push_back({random.Range(0.0f, 78.0f), 20.0f, random.Range(0.0f, 48.0f)});
      directions.push_back(engine::Normalized({random.Range(-0.5f, 0.5f), -1.0f, random.Range(-0.5f, 0.5f)}));
      turns.push_back(engine::Euler({0.0f, random.Range(0.0f, 360.0f), 0.0f}));
      centers.push_back({random.Range(0.0f, 78.0f), random.Range(0.0f, 3.0f), random.Range(0.0f, 48.0f)});
    }
  }
};

const Scene& TheScene() {
  static const Scene scene;
  return scene;
}

std::unique_ptr<engine::PhysicsWorld> MakeOurs() {
  auto world = std::make_unique<engine::PhysicsWorld>();
  for (const BlockDef& block : TheScene().blocks)
    world->CreateBody({.shape = engine::Shape::Box(block.halfExtents), .position = block.position});
  for (const BallDef& ball : TheScene().balls)
    world->CreateBody({.shape = ball.box ? engine::Shape::Box(Vec3(ball.radius)) : engine::Shape::Sphere(ball.radius),
                       .position = ball.position,
                       .kind = BodyKind::Dynamic});
  return world;
}

// The same scene in a Bullet world set up as ours is (one fixed step, bounds refreshed for
// moving bodies only), with Bullet's own filtering.
struct BulletWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  BulletWorld() {
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
    for (const BlockDef& block : TheScene().blocks)
      Add(std::make_unique<btBoxShape>(Bt(block.halfExtents)), block.position, 0);
    for (const BallDef& ball : TheScene().balls) {
      std::unique_ptr<btCollisionShape> shape;
      if (ball.box)
        shape = std::make_unique<btBoxShape>(btVector3(ball.radius, ball.radius, ball.radius));
      else
        shape = std::make_unique<btSphereShape>(ball.radius);
      Add(std::move(shape), ball.position, 1);
    }
  }
  ~BulletWorld() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }

  void Add(std::unique_ptr<btCollisionShape> shape, Vec3 position, float mass) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Bt(position));
    info.m_angularDamping = 0.05f;  // our default
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    shapes.push_back(std::move(shape));
  }
};

// One world of each kind for the queries; nothing steps them.
engine::PhysicsWorld& QueryOurs() {
  static const std::unique_ptr<engine::PhysicsWorld> world = MakeOurs();
  return *world;
}

BulletWorld& QueryBullet() {
  static BulletWorld world;
  return world;
}

// Runs `query(i)` for each iteration over the inputs; reports allocations and hits per call.
template <typename Query>
void RunQueries(benchmark::State& state, Query query) {
  for (int i = 0; i < kQueries; ++i) query(i);  // warm: Bullet grows its walk stacks once
  const std::size_t before = bench_support::HeapAllocations();
  int64_t hits = 0;
  int i = 0;
  for (auto _ : state) {
    hits += query(i);
    i = (i + 1) % kQueries;
  }
  const double calls = static_cast<double>(state.iterations());
  state.counters["allocs"] = static_cast<double>(bench_support::HeapAllocations() - before) / calls;
  state.counters["hits"] = static_cast<double>(hits) / calls;
}

void BM_Raycast_Ours(benchmark::State& state) {
  const Scene& scene = TheScene();
  engine::PhysicsWorld& world = QueryOurs();
  RunQueries(state, [&](int i) {
    const std::optional<engine::RayHit> hit =
        world.Raycast(scene.origins[i], scene.directions[i], 100, engine::kAllLayers);
    benchmark::DoNotOptimize(hit);
    return hit ? 1 : 0;
  });
}

void BM_Raycast_Bullet(benchmark::State& state) {
  const Scene& scene = TheScene();
  BulletWorld& bullet = QueryBullet();
  RunQueries(state, [&](int i) {
    const btVector3 from = Bt(scene.origins[i]);
    const btVector3 to = Bt(scene.origins[i] + scene.directions[i] * 100.0f);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    bullet.world.rayTest(from, to, result);
    benchmark::DoNotOptimize(result.m_hitPointWorld);
    return result.hasHit() ? 1 : 0;
  });
}

void BM_BoxCast_Ours(benchmark::State& state) {
  const Scene& scene = TheScene();
  engine::PhysicsWorld& world = QueryOurs();
  RunQueries(state, [&](int i) {
    const std::optional<engine::RayHit> hit =
        world.BoxCast(scene.origins[i], kCastHalfExtents, scene.turns[i], scene.directions[i], 100, engine::kAllLayers);
    benchmark::DoNotOptimize(hit);
    return hit ? 1 : 0;
  });
}

void BM_BoxCast_Bullet(benchmark::State& state) {
  const Scene& scene = TheScene();
  BulletWorld& bullet = QueryBullet();
  RunQueries(state, [&](int i) {
    const btBoxShape box(Bt(kCastHalfExtents));
    const btTransform from(Bt(scene.turns[i]), Bt(scene.origins[i]));
    const btTransform to(Bt(scene.turns[i]), Bt(scene.origins[i] + scene.directions[i] * 100.0f));
    btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
    bullet.world.convexSweepTest(&box, from, to, result);
    benchmark::DoNotOptimize(result.m_hitPointWorld);
    return result.hasHit() ? 1 : 0;
  });
}

void BM_OverlapSphere_Ours(benchmark::State& state) {
  const Scene& scene = TheScene();
  engine::PhysicsWorld& world = QueryOurs();
  std::array<BodyId, 64> out{};
  RunQueries(state, [&](int i) {
    const std::size_t count = world.OverlapSphere(scene.centers[i], kProbeRadius, engine::kAllLayers, out);
    benchmark::DoNotOptimize(out.data());
    return static_cast<int>(count);
  });
}

// Bullet's contact test, collecting each touched object once, as ours does.
struct CollectTouched : btCollisionWorld::ContactResultCallback {
  explicit CollectTouched(const btCollisionObject& sphere) : probe(sphere) {}
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (point.getDistance() > 0) return 0;
    const btCollisionObject* object =
        a->getCollisionObject() == &probe ? b->getCollisionObject() : a->getCollisionObject();
    for (std::size_t i = 0; i < count; ++i)
      if (found[i] == object) return 0;
    if (count < found.size()) found[count++] = object;
    return 0;
  }
  const btCollisionObject& probe;
  std::array<const btCollisionObject*, 64> found{};
  std::size_t count = 0;
};

void BM_OverlapSphere_Bullet(benchmark::State& state) {
  const Scene& scene = TheScene();
  BulletWorld& bullet = QueryBullet();
  RunQueries(state, [&](int i) {
    btSphereShape sphere(kProbeRadius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(scene.centers[i])));
    CollectTouched result(probe);
    bullet.world.contactTest(&probe, result);
    benchmark::DoNotOptimize(result.found.data());
    return static_cast<int>(result.count);
  });
}

// 500 steps (10 s) from the same start: the bodies fall, land on the blocks, tumble and settle.
// Fixed iterations, so both runs simulate the same stretch.
constexpr int kSteps = 500;

// Allocations per step: Bullet's own, as pairs and manifolds appear, plus any of ours.
void CountStepAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs"] =
      static_cast<double>(bench_support::HeapAllocations() - before) / static_cast<double>(state.iterations());
}

void BM_Step_Ours(benchmark::State& state) {
  const std::unique_ptr<engine::PhysicsWorld> world = MakeOurs();
  int64_t enters = 0;
  const std::size_t before = bench_support::HeapAllocations();
  for (auto _ : state) {
    world->Step(kStep);
    enters += static_cast<int64_t>(world->ContactEnters().size());
    benchmark::DoNotOptimize(world->MovedBodies().data());
  }
  CountStepAllocations(state, before);
  state.counters["enters"] = static_cast<double>(enters);
}

void BM_Step_Bullet(benchmark::State& state) {
  BulletWorld bullet;
  const std::size_t before = bench_support::HeapAllocations();
  for (auto _ : state) bullet.world.stepSimulation(kStep, 0, kStep);
  CountStepAllocations(state, before);
}

// Soldiers swaying on a grid 6 m apart, each a kinematic body of seven boxes inside a trigger
// sphere of 5 m of its own (a near-miss volume), so each sphere also takes in its neighbours.
// Ours tests trigger pairs for overlap and skips a soldier's own parts; Bullet builds contact
// manifolds for every trigger pair.
constexpr int kSoldierSide = 8;
constexpr float kSoldierSpacing = 6.0f;
constexpr float kNearMissRadius = 5.0f;
constexpr int kSwaySteps = 126;  // one sway back and forth

// Where soldier `i` stands at `step`.
Vec3 SoldierAt(int i, int step) {
  const float sway = 1.0f * std::sin(0.05f * static_cast<float>(step) + static_cast<float>(i));
  const int row = i / kSoldierSide;
  return {kSoldierSpacing * static_cast<float>(i % kSoldierSide) + sway, 0.0f,
          kSoldierSpacing * static_cast<float>(row)};
}

// A soldier's hit boxes in its own frame.
std::vector<engine::Shape> SoldierParts() {
  std::vector<engine::Shape> parts;
  for (const auto& [offset, half] : {std::pair{Vec3(0, 1.2f, 0), Vec3(0.3f, 0.3f, 0.15f)},
                                     {Vec3(0, 1.7f, 0), Vec3(0.12f)},
                                     {Vec3(-0.4f, 1.3f, 0), Vec3(0.08f, 0.3f, 0.08f)},
                                     {Vec3(0.4f, 1.3f, 0), Vec3(0.08f, 0.3f, 0.08f)},
                                     {Vec3(-0.15f, 0.5f, 0), Vec3(0.1f, 0.45f, 0.1f)},
                                     {Vec3(0.15f, 0.5f, 0), Vec3(0.1f, 0.45f, 0.1f)},
                                     {Vec3(0, 0.9f, 0), Vec3(0.2f, 0.15f, 0.12f)}}) {
    engine::Shape part = engine::Shape::Box(half);
    part.offset = offset;
    parts.push_back(part);
  }
  return parts;
}

void BM_TriggerStep_Ours(benchmark::State& state) {
  engine::PhysicsWorld world;
  const std::vector<engine::Shape> parts = SoldierParts();
  std::vector<BodyId> bodies;
  for (int i = 0; i < kSoldierSide * kSoldierSide; ++i) {
    const uint64_t tree = static_cast<uint64_t>(i) + 1;
    bodies.push_back(
        world.CreateBody({.shapes = parts, .position = SoldierAt(i, 0), .kind = BodyKind::Kinematic, .tree = tree}));
    bodies.push_back(world.CreateBody({.shape = engine::Shape::Sphere(kNearMissRadius),
                                       .position = SoldierAt(i, 0),
                                       .kind = BodyKind::Kinematic,
                                       .isTrigger = true,
                                       .tree = tree}));
  }
  int step = 0;
  auto sway = [&] {
    ++step;
    for (std::size_t b = 0; b < bodies.size(); ++b)
      world.SetTransform(bodies[b], SoldierAt(static_cast<int>(b / 2), step), engine::kIdentity);
    world.Step(kStep);
  };
  // One whole sway first, so every pair the field makes has been made once.
  while (step < kSwaySteps) sway();
  int64_t enters = 0;
  const std::size_t before = bench_support::HeapAllocations();
  for (auto _ : state) {
    sway();
    enters += static_cast<int64_t>(world.TriggerEnters().size());
  }
  CountStepAllocations(state, before);
  state.counters["enters"] = static_cast<double>(enters);
}

void BM_TriggerStep_Bullet(benchmark::State& state) {
  BulletWorld bullet;  // its scene stays, asleep and far below
  for (auto& body : bullet.bodies) body->translate(btVector3(0, -1000, 0));
  std::vector<btRigidBody*> moving;
  auto kinematic = [&](std::unique_ptr<btCollisionShape> shape, Vec3 position, int flags) {
    bullet.Add(std::move(shape), position, 0);
    btRigidBody& body = *bullet.bodies.back();
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT | flags);
    body.setActivationState(DISABLE_DEACTIVATION);
    moving.push_back(&body);
  };
  for (int i = 0; i < kSoldierSide * kSoldierSide; ++i) {
    auto compound = std::make_unique<btCompoundShape>();
    for (const engine::Shape& part : SoldierParts()) {
      bullet.shapes.push_back(std::make_unique<btBoxShape>(Bt(part.halfExtents)));
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(part.offset)), bullet.shapes.back().get());
    }
    kinematic(std::move(compound), SoldierAt(i, 0), 0);
    kinematic(std::make_unique<btSphereShape>(kNearMissRadius), SoldierAt(i, 0),
              btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  int step = 0;
  auto sway = [&] {
    ++step;
    for (std::size_t b = 0; b < moving.size(); ++b)
      moving[b]->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), Bt(SoldierAt(static_cast<int>(b / 2), step))));
    bullet.world.stepSimulation(kStep, 0, kStep);
  };
  while (step < kSwaySteps) sway();
  const std::size_t before = bench_support::HeapAllocations();
  for (auto _ : state) sway();
  CountStepAllocations(state, before);
}

}  // namespace

BENCHMARK(BM_Raycast_Ours);
BENCHMARK(BM_Raycast_Bullet);
BENCHMARK(BM_BoxCast_Ours);
BENCHMARK(BM_BoxCast_Bullet);
BENCHMARK(BM_OverlapSphere_Ours);
BENCHMARK(BM_OverlapSphere_Bullet);
BENCHMARK(BM_Step_Ours)->Iterations(kSteps)->Repetitions(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_Bullet)->Iterations(kSteps)->Repetitions(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerStep_Ours)->Iterations(kSteps)->Repetitions(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerStep_Bullet)->Iterations(kSteps)->Repetitions(10)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
