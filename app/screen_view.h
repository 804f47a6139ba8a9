#pragma once
// What the drone level's screen shows a player at one moment, as the autoplayer reads it: the
// units whose heads-up markers are drawn (over them when they are in view, as an arrow at the
// screen's edge when not), the enemy rockets in view, the crosshair, the weapon buttons with
// their ammunition bars, the shoot button and a cutscene's skip button. Nothing here reads a
// unit's health, its AI or the level's records: a player sees none of them.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/ref.h"
#include "game/player/weapons.h"

namespace engine {
class Camera;
class GameObject;
class Renderer;
class Selectable;
class World;
}  // namespace engine

namespace platform::hudmarkers {
class MarkerElement;
}

namespace app {

struct SeenUnit {
  // Where its body shows [px]; for a unit out of view, where it would show beyond the edge, so
  // the direction from the screen's centre is the one its marker's arrow points.
  engine::Vec2 point{0.0f};
  bool inView = false;
  bool friendly = false;  // its marker is drawn in the friendly colours
  bool vehicle = false;   // a truck or a tank, not a soldier
  // Which figure it is, so the eye follows one unit from frame to frame; never read through.
  const void* identity = nullptr;
};

// A control on the screen, named by its object's path for the script steps that work it.
struct SeenControl {
  std::string path;
  engine::Vec2 centre{0.0f};  // [px]
  bool interactable = false;  // drawn as usable, not greyed out
  engine::Ref<engine::Selectable> control;
};

struct SeenWeapon {
  SeenControl button;
  float ammunition = 0.0f;  // what its bar shows [units]
};

struct ScreenView {
  engine::Vec2 size{0.0f};       // [px]
  engine::Vec2 crosshair{0.0f};  // where the shots go [px]
  std::vector<SeenUnit> units;
  std::vector<engine::Vec2> rockets;  // incoming enemy rockets in view [px]
  std::optional<SeenControl> shoot;
  std::array<std::optional<SeenWeapon>, 3> weapons;    // element = weapon - 1
  game::Weapons selected = game::Weapons::MachineGun;  // the lit weapon button
  std::optional<SeenControl> skip;                     // a cutscene's skip button

  const std::optional<SeenWeapon>& Weapon(game::Weapons weapon) const {
    return weapons[static_cast<size_t>(weapon) - 1];
  }
};

// Watches the screen frame after frame: what it found on the screen (the units by their markers,
// the rockets, the controls and their bars) it reads again each frame, where they are and how
// they stand, and anything gone drops out at once; it looks for new ones every kGlanceFrames
// frames, as a player takes in a unit, a rocket or a button that has just come up.
class ScreenWatch {
public:
  static constexpr int kGlanceFrames = 10;

  // The screen of `world` seen through its main camera; an empty view without one.
  ScreenView Look(const engine::World& world, engine::Vec2 screenSize);

  // A unit as a glance found it: its marker, its object, its drawn parts and its kind.
  struct WatchedUnit {
    engine::Ref<platform::hudmarkers::MarkerElement> marker;
    engine::Ref<engine::GameObject> unit;
    std::vector<engine::Ref<engine::Renderer>> parts;
    bool vehicle = false;
  };

private:
  std::vector<WatchedUnit> units;
  std::vector<engine::Ref<engine::GameObject>> rockets;
  std::vector<engine::Ref<engine::Selectable>> controls;
  int framesSinceGlance = kGlanceFrames;
};

// Whether a tap at the control's centre reaches it, nothing lying over it (a fade, a pause
// screen). Asked just before a tap or a press, as it hit-tests the whole interface.
bool Reachable(const SeenControl& control);

// One look at the whole screen, finding everything afresh.
ScreenView LookAtScreen(const engine::World& world, engine::Vec2 screenSize);

// Where `world` shows through `camera` [px]; a point behind the camera is mirrored through the
// screen's centre, as a marker's arrow points away from what is behind. `inView` tells whether
// it is on the screen.
engine::Vec2 ShownAt(const engine::Camera& camera, engine::Vec3 world, engine::Vec2 screenSize, bool& inView);

}  // namespace app
