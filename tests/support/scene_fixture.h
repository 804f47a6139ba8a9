#pragma once
// A world fixture with the scene-level systems a level runs on: physics, navigation and
// animation, created after the world and gone before it.
#include "engine/anim/animation_system.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "tests/support/world_fixture.h"

namespace testing_support {

class SceneFixture : public WorldFixture {
protected:
  engine::PhysicsSystem physics{world};
  engine::NavigationSystem navigation{world};  // after physics: its agents move before the physics step
  engine::AnimationSystem animation{world};
};

}  // namespace testing_support
