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

// Aimed this close [px], the finger lifts and the view rests; it lands again once the target
// has moved kDragResume away. Resting matters on the gunship: a finger held on the screen pins
// the rig against its orbit, and the orbit, turning about the crosshair, keeps a rested aim.
inline constexpr float kDragRest = 4.0f;
inline constexpr float kDragResume = 10.0f;

// The enemy to go for: `kept` (the identity of the one gone for so far) while it shows, in
// view or with no enemy in view, so two enemies close together do not take turns; else the one
// in view nearest the crosshair; with none in view, the one whose marker's arrow points nearest
// (the shortest drag). nullopt when no enemy shows.
// `passedOver` (an enemy given up on) is chosen only when no other enemy shows.
std::optional<size_t> ChooseTarget(const ScreenView& view, const void* kept = nullptr,
                                   const void* passedOver = nullptr);

// Whether the finger drags the view this frame, given the crosshair's distance to the target
// (none while it is out of view) and whether it dragged last frame: a rest between kDragRest
// and kDragResume, so the finger neither trembles on the target nor lifts and lands each frame.
bool KeepsDragging(std::optional<float> error, bool dragging);

// Enemies in view within kGroupRadius of `unit`, itself included.
int GroupAround(const ScreenView& view, size_t unit);

// The weapon for `target`: the homing missile on a group, the one-tap missile on a vehicle or on
// an enemy the gun has not felled for long (`stubborn`: in cover, say, where a blast reaches), the
// machine gun on the rest, each while its bar holds a shot; when the bar of the weapon it would
// take is empty, another weapon that has one, so nothing waits for a bar to refill.
game::Weapons ChooseWeapon(const ScreenView& view, size_t target, bool stubborn = false);

// Whether a friend shows within `margin` of `point`.
bool FriendNear(const ScreenView& view, engine::Vec2 point, float margin);

}  // namespace app
