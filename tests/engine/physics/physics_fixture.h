/*
 * Gives each physics test its own world, log capture and fixed time step, with helpers that create
 * static, solid bodies on layer 0 unless told otherwise.
 */
#pragma once
// A physics world with captured log lines and short ways to place bodies.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/base/log.h"
#include "engine/physics/physics_world.h"

namespace engine {

// gtest finds PrintTo by argument-dependent lookup, so it sits in engine rather than in
// engine::physics_test. Failed comparisons then show index and generation.
inline void PrintTo(BodyId id, std::ostream* os) { *os << "body " << id.index << "/" << id.generation; }

}  // namespace engine

namespace engine::physics_test {

class PhysicsTest : public ::testing::Test {
protected:
  static constexpr float kStep = 0.02f;

  BodyId Box(Vec3 position, Vec3 halfExtents = Vec3(0.5f), BodyKind kind = BodyKind::Static, int layer = 0,
             bool isTrigger = false, uint64_t userData = 0) {
    return world.CreateBody({.shape = Shape::Box(halfExtents),
                             .position = position,
                             .kind = kind,
                             .layer = layer,
                             .isTrigger = isTrigger,
                             .userData = userData});
  }
  BodyId Sphere(Vec3 position, float radius, BodyKind kind = BodyKind::Static, int layer = 0, bool isTrigger = false) {
    return world.CreateBody(
        {.shape = Shape::Sphere(radius), .position = position, .kind = kind, .layer = layer, .isTrigger = isTrigger});
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) world.Step(kStep);
  }

  // Declared before the world, so it is constructed first and destroyed last.
  LogCapture log;
  PhysicsWorld world;
};

}  // namespace engine::physics_test
