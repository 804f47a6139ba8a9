#pragma once
// A drone level loaded as `kestrel sim --level Drone:N` loads it: the game's own content with
// every system a level runs on, on a screen of 1920 x 1080 pixels, the preferences in memory.
// Benchmarks drive its world; soldiers' and missiles' log lines are kept off stderr.
#include "engine/anim/animation_system.h"
#include "engine/content/content_library.h"
#include "engine/content/content_scene_source.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/memory_preference_store.h"
#include "platform/tween/tweener.h"

namespace bench_support {

class DroneLevel {
public:
  static constexpr engine::Vec2 kScreen{1920.0f, 1080.0f};

  // Loads the gameplay scene with drone level `level` (from 0) selected.
  explicit DroneLevel(int level);
  ~DroneLevel();
  DroneLevel(const DroneLevel&) = delete;
  DroneLevel& operator=(const DroneLevel&) = delete;

  bool Loaded() const { return loaded; }

  engine::MemoryPreferenceStore prefs;
  engine::ContentLibrary library;
  engine::ContentSceneSource scenes;
  engine::World world;
  engine::PhysicsSystem physics{world};
  engine::NavigationSystem navigation{world};
  engine::AnimationSystem animation{world};
  platform::tween::Tweener tweens{world};
  engine::InputSystem input{world};

private:
  bool loaded = false;
};

}  // namespace bench_support
