#pragma once
// A level of the game's own content running headless as `kestrel sim` runs it (the same systems,
// in-memory preferences, a fixed seed), for renderer tests and benchmarks to draw.
#include <memory>

#include "engine/core/world.h"
#include "game/core/modes.h"

namespace testing_support {

class LevelRun {
public:
  // Loads the gameplay scene with `mode`'s level `level` and runs its first frame.
  LevelRun(game::Modes mode, int level);
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  // Runs frames of 1/60 s until `seconds` more of game time have passed.
  void Run(double seconds);
  // The player's fire as the drone's buttons give it: a one-tap missile launched and, 0.3 s on,
  // the machine gun held down from then on. False when the level has no drone controls.
  bool OpenFire();
  engine::World& world();

private:
  struct Parts;
  std::unique_ptr<Parts> parts;
};

}  // namespace testing_support
