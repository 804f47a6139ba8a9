/*
 * Sets up a world with its systems, loads the gameplay scene into it and steps it by hand in
 * frames of 1/60 s. The seed, the starting wall clock and the empty preferences are the same for
 * each run. The random generator, current preference store, selected mode and level are global, so
 * runs must follow one another, not overlap.
 */
#include "tests/render_support/level_run.h"

#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/base/random.h"
#include "engine/content/content_library.h"
#include "engine/content/content_scene_source.h"
#include "engine/input/input_system.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_flush.h"
#include "engine/ui/event_system.h"
#include "game/core/application_controller.h"
#include "game/core/data_controller.h"
#include "game/core/physics_layers.h"
#include "game/game_types.h"
#include "game/player/input_controller.h"
#include "game/player/weapons.h"
#include "platform/tween/tweener.h"
#include "tests/support/source_tree.h"

namespace testing_support {

namespace {
constexpr double kFrameTime = 1.0 / 60.0;
// The screen of a headless run [px], as kestrel sim has it.
constexpr engine::Vec2 kScreenSize{1920.0f, 1080.0f};
}  // namespace

// The order of members matters: they are built from the top and destroyed from the bottom. The
// systems take the world, so they come after it and go before it, and the preferences outlast them
// all.
struct LevelRun::Parts {
  Parts()
      : library(SourceTree() / "content"),
        scenes(library),
        flush(world),
        physics(world),
        navigation(world),
        animation(world),
        tweens(world),
        input(world),
        events(world) {}

  engine::MemoryPreferenceStore prefs;
  engine::ManualWallClock clock{std::chrono::system_clock::from_time_t(1'735'689'600)};
  engine::ContentLibrary library;
  engine::ContentSceneSource scenes;
  engine::World world;
  engine::PreferenceFlush flush;
  engine::PhysicsSystem physics;
  engine::NavigationSystem navigation;
  engine::AnimationSystem animation;
  platform::tween::Tweener tweens;
  engine::InputSystem input;
  engine::EventSystem events;
};

LevelRun::LevelRun(game::Modes mode, int level) {
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  engine::Random::Global().Seed(1);
  parts = std::make_unique<Parts>();
  // Everything the scene may ask for while loading is put in place first; the mode and level reach
  // it through statics, not arguments.
  engine::PreferenceStore::SetCurrent(&parts->prefs);
  parts->world.SetWallClock(&parts->clock);
  parts->scenes.Install(parts->world);
  game::NamePhysicsLayers(parts->physics.physicsWorld());
  parts->input.Feed().SetScreenSize(kScreenSize);
  parts->events.SetScreenSize(kScreenSize);
  game::DataController::lastSelectedGameMode(static_cast<int>(mode));
  game::ApplicationController::SelectedLevel = level;
  parts->world.LoadSceneNow("Gameplay");
  Run(kFrameTime);
}

LevelRun::~LevelRun() {
  // The store stays current while the world and systems are torn down; then the pointer is
  // cleared, as its target is gone.
  parts.reset();
  engine::PreferenceStore::SetCurrent(nullptr);
}

void LevelRun::Run(double seconds) {
  // Rounds to whole frames: 0.3 s gives 18, and less than half a frame gives none.
  const auto frames = static_cast<int>(std::lround(seconds / kFrameTime));
  for (int k = 0; k < frames; ++k) {
    parts->clock.Advance(kFrameTime);
    parts->world.Frame(kFrameTime);
  }
}

bool LevelRun::OpenFire() {
  game::InputController* controls = game::InputController::instance();
  if (controls == nullptr) return false;
  controls->AirStrikeGunChangedBtn(static_cast<int>(game::Weapons::OneTapMissile));
  // A frame after each input lets the game see the weapon change, the press and the release one by
  // one. The last press is left held.
  Run(kFrameTime);
  controls->OnAirstrikeShootButtonDown();
  Run(kFrameTime);
  controls->OnAirstrikeShootButtonUp();
  Run(0.3);
  controls->AirStrikeGunChangedBtn(static_cast<int>(game::Weapons::MachineGun));
  Run(kFrameTime);
  controls->OnAirstrikeShootButtonDown();
  return true;
}

engine::World& LevelRun::world() { return parts->world; }

}  // namespace testing_support
