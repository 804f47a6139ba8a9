#include "app/autoplay_rules.h"

#include <array>

namespace app {
namespace {

using game::Weapons;

float DistanceSquared(engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

// A missile needs a whole unit in its bar; the machine gun fires while its bar holds any, but
// not while it is selected and the shoot button is greyed out until the bar has refilled.
bool HasShot(const ScreenView& view, Weapons weapon) {
  const std::optional<SeenWeapon>& seen = view.Weapon(weapon);
  if (!seen) return false;
  if (weapon != Weapons::MachineGun) return seen->ammunition >= 1.0f;
  const bool greyed = view.selected == Weapons::MachineGun && view.shoot && !view.shoot->interactable;
  return seen->ammunition > 0.0f && !greyed;
}

}  // namespace

std::optional<size_t> ChooseTarget(const ScreenView& view, const void* kept, const void* passedOver) {
  bool enemyInView = false;
  std::optional<size_t> same;
  for (size_t n = 0; n < view.units.size(); ++n) {
    const SeenUnit& unit = view.units[n];
    if (unit.friendly) continue;
    enemyInView = enemyInView || unit.inView;
    if (kept != nullptr && unit.identity == kept) same = n;
  }
  // Kept until it is gone, or has left the view while another enemy shows in it.
  if (same && (view.units[*same].inView || !enemyInView)) return same;
  std::optional<size_t> best;
  bool bestInView = false;
  bool bestPassedOver = false;
  float bestDistance = 0.0f;
  for (size_t n = 0; n < view.units.size(); ++n) {
    const SeenUnit& unit = view.units[n];
    if (unit.friendly) continue;
    const bool passed = passedOver != nullptr && unit.identity == passedOver;
    const float distance = DistanceSquared(unit.point, view.crosshair);
    // Any other enemy comes before the one passed over, and any enemy in view before every one
    // out of it.
    const bool better = !best || (bestPassedOver && !passed) ||
                        (passed == bestPassedOver &&
                         ((unit.inView && !bestInView) || (unit.inView == bestInView && distance < bestDistance)));
    if (!better) continue;
    best = n;
    bestPassedOver = passed;
    bestInView = unit.inView;
    bestDistance = distance;
  }
  return best;
}

bool KeepsDragging(std::optional<float> error, bool dragging) {
  if (!error) return true;
  return *error > (dragging ? kDragRest : kDragResume);
}

int GroupAround(const ScreenView& view, size_t unit) {
  const SeenUnit& centre = view.units[unit];
  int count = 0;
  for (const SeenUnit& other : view.units) {
    if (other.friendly || !other.inView) continue;
    if (DistanceSquared(other.point, centre.point) <= kGroupRadius * kGroupRadius) ++count;
  }
  return count;
}

Weapons ChooseWeapon(const ScreenView& view, size_t target, bool stubborn) {
  const SeenUnit& unit = view.units[target];
  std::array<Weapons, 3> preference{Weapons::MachineGun, Weapons::OneTapMissile, Weapons::HomingMissile};
  if (unit.vehicle || stubborn) {
    preference = {Weapons::OneTapMissile, Weapons::HomingMissile, Weapons::MachineGun};
  } else if (unit.inView && GroupAround(view, target) >= kGroupSize) {
    preference = {Weapons::HomingMissile, Weapons::OneTapMissile, Weapons::MachineGun};
  }
  for (Weapons weapon : preference) {
    if (HasShot(view, weapon)) return weapon;
  }
  return preference.front();
}

bool FriendNear(const ScreenView& view, engine::Vec2 point, float margin) {
  for (const SeenUnit& unit : view.units) {
    if (unit.friendly && unit.inView && DistanceSquared(unit.point, point) <= margin * margin) return true;
  }
  return false;
}

}  // namespace app
