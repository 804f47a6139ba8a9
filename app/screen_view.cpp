/*
 * Builds a ScreenView from the live world in two stages. A glance searches the whole world for
 * marked units, rockets and controls and keeps them as refs; a look runs on each call, drops refs
 * that are gone or hidden, and projects the others through the main camera. ScreenWatch::Look
 * keeps the refs between calls and glances only now and then, since searching costs more than
 * reading again. The view's size has to be set before the helpers run, because they measure
 * against it.
 */
#include "app/screen_view.h"

#include <string_view>

#include "app/object_path.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/core/in_game_controller.h"
#include "game/enemies/drone_enemy_damage.h"
#include "game/player/airs_strike_weapons_controller.h"
#include "game/player/heat_up_slider.h"
#include "platform/hudmarkers/marker_element.h"

namespace app {
namespace {

constexpr std::string_view kEnemyRocketTag = "EnemyRocket";
constexpr std::string_view kFriendSpritePart = "friend";
// The methods the drone display's buttons call, by which the autoplayer knows them.
constexpr std::string_view kShootMethod = "OnAirstrikeShootButtonDown";
constexpr std::string_view kWeaponMethod = "AirStrikeGunChangedBtn";
constexpr std::string_view kSkipMethod = "SkipCutScene";

// The game draws a friend's marker in its own sprite or tints it; an enemy's is untinted.
bool FriendlyMarker(const platform::hudmarkers::MarkerIcon& icon) {
  // Either sign is enough: a white icon whose sprite name contains "friend" is friendly, and so is
  // any icon with a tint other than white.
  return icon.tint != engine::Vec4{1.0f} || icon.sprite.find(kFriendSpritePart) != std::string::npos;
}

// A widget without a RectTransform is taken to be at the middle of the screen.
engine::Vec2 CentreOf(const engine::GameObject& widget, engine::Vec2 screenSize) {
  const auto* rect = widget.GetComponent<engine::RectTransform>();
  return rect != nullptr ? rect->ScreenRect(screenSize).Center() : screenSize * 0.5f;
}

// Whether a component found at a glance is still there to be seen.
template <class T>
T* Shown(const engine::Ref<T>& ref) {
  // The null test must come first, as the ref yields null once its component is gone. Disabled
  // components and those on inactive objects count as not shown.
  T* component = ref.Get();
  if (component == nullptr || component->IsDestroying() || !component->enabled()) return nullptr;
  return component->gameObject().activeInHierarchy() ? component : nullptr;
}

// A unit's body: the middle of its drawn parts, or, for a unit drawn without a model, the
// middle between its feet and the marker over its head.
engine::Vec3 BodyOf(const ScreenWatch::WatchedUnit& watched, const engine::GameObject& unit,
                    const engine::GameObject& marker) {
  // Takes the plain mean of the parts' transform positions, not of their bounds: parts at heights
  // 1 and 3 give 2. Hidden parts are left out, so the point can shift when one is switched off.
  engine::Vec3 sum{0.0f};
  int drawn = 0;
  for (const auto& ref : watched.parts) {
    if (const engine::Renderer* part = Shown(ref)) {
      sum += part->transform().Position();
      ++drawn;
    }
  }
  if (drawn > 0) return sum / static_cast<float>(drawn);
  return (unit.transform().Position() + marker.transform().Position()) * 0.5f;
}

// Rebuilds the list from the markers: the unit is the marker's parent object, or the marker's own
// object when it has no parent. Two markers under one parent give two entries with the same unit.
void GlanceAtUnits(const engine::World& world, std::vector<ScreenWatch::WatchedUnit>& units) {
  std::vector<platform::hudmarkers::MarkerElement*> markers;
  world.FindObjectsOfType(markers);
  units.clear();
  for (platform::hudmarkers::MarkerElement* marker : markers) {
    engine::GameObject& self = marker->gameObject();
    engine::Transform* parent = self.transform().Parent();
    engine::GameObject& unit = parent != nullptr ? parent->Owner() : self;
    std::vector<engine::Renderer*> parts;
    unit.GetComponentsInChildren(parts);
    // The raw pointers are good only during this search; stored as refs, they can be checked again
    // in later frames.
    units.push_back({marker,
                     &unit,
                     {parts.begin(), parts.end()},
                     unit.GetComponentInChildren<game::DroneEnemyDamage>() != nullptr});
  }
}

void LookAtUnits(const std::vector<ScreenWatch::WatchedUnit>& units, const engine::Camera& camera, ScreenView& view) {
  for (const ScreenWatch::WatchedUnit& watched : units) {
    const platform::hudmarkers::MarkerElement* marker = Shown(watched.marker);
    const engine::GameObject* unit = watched.unit.Get();
    if (marker == nullptr || unit == nullptr) continue;
    if (!marker->onScreenIcon.enabled && !marker->offScreenArrow.enabled) continue;  // not drawn
    SeenUnit seen;
    // ShownAt fills in seen.inView, which the next test needs, so this call has to come before it.
    seen.point = ShownAt(camera, BodyOf(watched, *unit, marker->gameObject()), view.size, seen.inView);
    // In view the marker's icon shows over the unit; out of view only its arrow does.
    if (seen.inView ? !marker->onScreenIcon.enabled : !marker->offScreenArrow.enabled) continue;
    // The icon tells the side even for a unit out of view, where only the arrow is drawn.
    seen.friendly = FriendlyMarker(marker->onScreenIcon);
    seen.vehicle = watched.vehicle;
    seen.identity = unit;
    view.units.push_back(seen);
  }
}

// The rockets a tap can hit (a collider) and that are drawn.
void GlanceAtRockets(const engine::World& world, std::vector<engine::Ref<engine::GameObject>>& rockets) {
  std::vector<engine::GameObject*> tagged;
  world.FindGameObjectsWithTag(kEnemyRocketTag, tagged);
  rockets.clear();
  for (engine::GameObject* rocket : tagged) {
    // The collider must sit on the tagged object itself, while the renderer may be on one of its
    // children.
    if (rocket->GetComponent<engine::Collider>() == nullptr) continue;
    if (rocket->GetComponentInChildren<engine::Renderer>() == nullptr) continue;
    rockets.emplace_back(rocket);
  }
}

void LookAtRockets(const std::vector<engine::Ref<engine::GameObject>>& rockets, const engine::Camera& camera,
                   ScreenView& view) {
  for (const auto& ref : rockets) {
    const engine::GameObject* rocket = ref.Get();
    // Repeats the tests of Shown by hand, since that one takes components and this is a game
    // object.
    if (rocket == nullptr || rocket->IsDestroying() || !rocket->activeInHierarchy()) continue;
    bool inView = false;
    const engine::Vec2 point = ShownAt(camera, rocket->transform().Position(), view.size, inView);
    if (inView) view.rockets.push_back(point);
  }
}

// The first active crosshair, as the firer takes it; the screen's centre without one.
engine::Vec2 CrosshairOf(ScreenView& view) {
  const game::InGameController* hud = game::InGameController::instance();
  // Leaves early when there is no HUD or its list is empty. Below, unset entries are passed over,
  // and the centre also serves when no crosshair is active.
  if (hud == nullptr || hud->AirStrikeMachineMiddleCrossHair.empty()) return view.size * 0.5f;
  for (const auto& crosshair : hud->AirStrikeMachineMiddleCrossHair) {
    if (crosshair && crosshair->activeInHierarchy()) return CentreOf(*crosshair, view.size);
  }
  return view.size * 0.5f;
}

// What a button does, told by its listeners as a player tells it by its label.
bool Calls(const engine::Button& button, std::string_view method, const int* argument = nullptr) {
  // Looks through both lists, as a button may act on the press or on the completed click. Without
  // `argument`, the method name alone decides.
  for (const auto* listeners : {&button.onClick, &button.onPointerDown}) {
    for (const engine::UiListener& listener : *listeners) {
      if (listener.method == method && (argument == nullptr || listener.intArgument == *argument)) return true;
    }
  }
  return false;
}

// A widget under no canvas counts as not shown, and so does one whose canvas is disabled or
// inactive.
bool OnShownCanvas(const engine::GameObject& widget) {
  const auto* canvas = widget.GetComponentInParent<engine::Canvas>();
  return canvas != nullptr && canvas->isActiveAndEnabled();
}

// The weapon a button selects, 0 for none.
int WeaponOf(const engine::Button& button) {
  // Tries 1 to 3, the range that fits the three elements of ScreenView::weapons; the first match
  // wins.
  for (int weapon = 1; weapon <= 3; ++weapon) {
    if (Calls(button, kWeaponMethod, &weapon)) return weapon;
  }
  return 0;
}

// Files a button under each job its listeners call. When two shown buttons do the same job, the
// one read later replaces the earlier.
void LookAtButton(engine::Button& button, ScreenView& view) {
  const bool shoot = Calls(button, kShootMethod);
  const bool skip = Calls(button, kSkipMethod);
  const int weapon = WeaponOf(button);
  if (!shoot && !skip && weapon == 0) return;  // a button the autoplayer has no use for
  const engine::GameObject& object = button.gameObject();
  const engine::Vec2 centre = CentreOf(object, view.size);
  const SeenControl control{PathOf(&object), centre, button.IsInteractable(), &button};
  if (shoot) view.shoot = control;
  if (skip) view.skip = control;
  // Weapon 2 goes to element 1. The ammunition stays 0 until LookAtControls joins the bar to it.
  if (weapon != 0) view.weapons[static_cast<size_t>(weapon) - 1] = SeenWeapon{control, 0.0f};
}

// The buttons and the ammunition bars.
void LookAtControls(const std::vector<engine::Ref<engine::Selectable>>& controls, ScreenView& view) {
  // Bars are collected apart from the buttons because a slider may come before its weapon's button
  // in the list; they are joined once both are known.
  std::array<std::optional<float>, 3> bars;
  for (const auto& ref : controls) {
    engine::Selectable* control = Shown(ref);
    if (control == nullptr || !OnShownCanvas(control->gameObject())) continue;
    if (auto* button = dynamic_cast<engine::Button*>(control)) LookAtButton(*button, view);
    const auto* slider = dynamic_cast<const engine::Slider*>(control);
    const auto* bar = slider != nullptr ? slider->gameObject().GetComponent<game::HeatUpSlider>() : nullptr;
    // Uses the same "weapon - 1" index as the buttons, so weaponType has to be 1 to 3.
    if (bar != nullptr) bars[static_cast<size_t>(bar->weaponType) - 1] = slider->value();
  }
  for (size_t n = 0; n < bars.size(); ++n) {
    // A bar without a button is dropped, and a button without a bar keeps an ammunition of 0.
    if (view.weapons[n] && bars[n]) view.weapons[n]->ammunition = *bars[n];
  }
  // Without a controller the view keeps its default selection, the machine gun.
  if (const game::AirsStrikeWeaponsController* set = game::AirsStrikeWeaponsController::Instance()) {
    view.selected = set->currentWeapon;
  }
}

// Every component of T on the active objects of `world`, as refs.
template <class T>
void Glance(const engine::World& world, std::vector<engine::Ref<T>>& out) {
  std::vector<T*> found;
  world.FindObjectsOfType(found);
  out.assign(found.begin(), found.end());
}

}  // namespace

engine::Vec2 ShownAt(const engine::Camera& camera, engine::Vec3 world, engine::Vec2 screenSize, bool& inView) {
  const engine::Vec3 shown = camera.WorldToScreenPoint(world);
  engine::Vec2 point{shown.x, shown.y};
  // On a screen of 800 by 600, a point behind the camera projected to (500, 300) becomes (300,
  // 300). It is out of view even when the mirrored point falls inside the screen's bounds, hence
  // the early return.
  if (shown.z <= 0.0f) {
    const engine::Vec2 centre = screenSize * 0.5f;
    point = centre - (point - centre);
    inView = false;
    return point;
  }
  // The edges count as inside: x = 0 and x = screenSize.x are both in view.
  inView = point.x >= 0.0f && point.y >= 0.0f && point.x <= screenSize.x && point.y <= screenSize.y;
  return point;
}

bool Reachable(const SeenControl& control) {
  const engine::EventSystem* events = engine::EventSystem::Current();
  // With no event system there is nothing to hit-test against, so the control counts as reachable.
  return events == nullptr || events->ControlAt(control.centre) == control.control.Get();
}

ScreenView ScreenWatch::Look(const engine::World& world, engine::Vec2 screenSize) {
  ScreenView view;
  view.size = screenSize;
  view.crosshair = screenSize * 0.5f;
  const engine::Camera* camera = engine::Camera::main();
  // Returns before the frame counter moves, so looks without a camera do not bring the next glance
  // nearer.
  if (camera == nullptr) return view;
  // The counter starts at kGlanceFrames, so the first look with a camera glances at once. After
  // the reset to 0, nine looks reuse the refs and the tenth glances again.
  if (++framesSinceGlance >= kGlanceFrames) {
    GlanceAtUnits(world, units);
    GlanceAtRockets(world, rockets);
    Glance(world, controls);
    framesSinceGlance = 0;
  }
  view.crosshair = CrosshairOf(view);
  LookAtUnits(units, *camera, view);
  LookAtRockets(rockets, *camera, view);
  LookAtControls(controls, view);
  return view;
}

ScreenView LookAtScreen(const engine::World& world, engine::Vec2 screenSize) {
  // A new watch has its counter full, so this look always searches; its refs are discarded
  // afterwards.
  return ScreenWatch{}.Look(world, screenSize);
}

}  // namespace app
