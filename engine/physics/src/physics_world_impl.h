#pragma once
// The Bullet side of PhysicsWorld, shared by its source files.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "body_table.h"
#include "engine/physics/physics_world.h"
#include "pair_tracker.h"

namespace engine {
namespace bullet {

// One bit per layer: bit b of row a is set when layers a and b collide. Symmetric.
using LayerMatrix = std::array<uint32_t, kPhysicsLayerCount>;

// Replaces Bullet's group / mask test, which would drop pairs between static and kinematic
// bodies: every body's broadphase group is its layer bit, and the matrix decides. A trigger
// never pairs with a body of its own tree.
class LayerFilter : public btOverlapFilterCallback {
public:
  LayerFilter(const LayerMatrix& layerMatrix, const BodyTable& table) : matrix(layerMatrix), bodies(table) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
  const LayerMatrix& matrix;
  const BodyTable& bodies;
};

// Bullet's dispatcher, but pairs with a trigger in them go to the pair tracker's overlap test
// instead of building contact manifolds.
class Dispatcher : public btCollisionDispatcher {
public:
  Dispatcher(btCollisionConfiguration& configuration, PairTracker& tracker);

private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  PairTracker& pairs;
};

// Bullet's dynamics world with its list of dynamic bodies in view. A kinematic body moves only
// when it is placed (PhysicsWorld::SetTransform, which also brings its bounds up to date), yet
// Bullet's step refreshes the bounds and saves the velocity of every kinematic body: with a
// field of soldiers each carrying several, that walk over bodies at rest cost more than the
// rest of the step. Here the step refreshes the bounds of the awake dynamic bodies only and
// saves the velocity of the kinematic bodies placed since the step before last: the save after
// a move gives the move's velocity and the one after it the velocity at rest, which every later
// save would give again from the same pose.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  const btAlignedObjectArray<btRigidBody*>& DynamicBodies() const { return m_nonStaticRigidBodies; }
  // The body, in the world, was placed, entered the world or changed kind: its next two steps
  // save its velocity.
  void OweSaves(btRigidBody& body);
  void removeRigidBody(btRigidBody* body) override;

protected:
  void saveKinematicState(btScalar timeStep) override;
  void updateAabbs() override;

private:
  struct OwedSaves {
    btRigidBody* body;
    int owed;
  };
  void Unlist(btRigidBody& body);
  std::vector<OwedSaves> owing;  // each body's place here + 1 is its user index 3
};

}  // namespace bullet

struct PhysicsWorld::Impl {
  Impl();

  // Logs a warning naming the operation when the id is invalid.
  bullet::Body* Find(BodyId id, const char* operation);
  const bullet::Body* Find(BodyId id, const char* operation) const;
  // In or out of the Bullet world and its layer's query tree (only while enabled).
  void AddToWorld(bullet::Body& body);
  void RemoveFromWorld(bullet::Body& body);
  // Brings the body's leaf in its layer's query tree up to its pose and shapes.
  void Track(bullet::Body& body);
  // Sets Bullet's mass, flags and activation for the body's kind and gravity setting.
  void ApplyKind(bullet::Body& body);
  void ApplyGravity(bullet::Body& body);
  // The body's Bullet object, woken, when it is dynamic; nullptr otherwise.
  btRigidBody* DynamicRigid(BodyId id, const char* operation);
  RayHit MakeHit(const btCollisionObject& object, const btVector3& point, const btVector3& normal,
                 float distance) const;

  // Declaration order is teardown order reversed: the Bullet world goes first, while the
  // bodies, broadphase and dispatcher it unhooks from still exist. The dispatcher and the filter
  // keep references to members declared after them, used only once the world steps.
  btDefaultCollisionConfiguration configuration;
  bullet::Dispatcher dispatcher{configuration, pairs};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  bullet::LayerMatrix matrix;
  bullet::LayerFilter filter{matrix, bodies};
  std::array<std::string, kPhysicsLayerCount> layerNames;
  bullet::BodyTable bodies;
  bullet::DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  bullet::PairTracker pairs;
  std::vector<BodyId> moved;
  // The enabled bodies of each layer by their bounds: a sphere overlap walks only the layers of
  // its mask. Leaves are kept a little larger than their bodies so small moves cost nothing.
  std::array<btDbvt, kPhysicsLayerCount> layerTrees;
  btNodeStack queryStack;  // reused by the walks of the layer trees
};

}  // namespace engine
