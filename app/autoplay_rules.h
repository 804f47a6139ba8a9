#pragma once
// The autoplayer's decisions, from a screen view alone: which unit to go for, which weapon
// suits it, whether a friend is in the way. Pure functions, so each rule is tested on its own.
#include <optional>

#include "app/screen_view.h"

namespace app {

// Enemies within this distance of each other on the screen are a group [px].
inline constexpr float kGroupRadius = 200.0f;
// A group worth a homing missile.
inline constexpr int kGroupSize = 3;
// A friend this close to where the shots or the blast go holds the fire [px].
inline constexpr float kFriendMargin = 120.0f;

// The enemy to go for: the one in view nearest the crosshair; with none in view, the one whose
// marker's arrow points nearest (the shortest drag). nullopt when no enemy shows.
std::optional<size_t> ChooseTarget(const ScreenView& view);

// Enemies in view within kGroupRadius of `unit`, itself included.
int GroupAround(const ScreenView& view, size_t unit);

// The weapon for `target`: the homing missile on a group, the one-tap missile on a vehicle, the
// machine gun on the rest, each while its bar holds a shot; when the bar of the weapon it would
// take is empty, another weapon that has one, so nothing waits for a bar to refill.
game::Weapons ChooseWeapon(const ScreenView& view, size_t target);

// Whether a friend shows within `margin` of `point`.
bool FriendNear(const ScreenView& view, engine::Vec2 point, float margin);

}  // namespace app
