#include "app/autoplayer.h"

#include <algorithm>

#include "app/autoplay_rules.h"
#include "app/script_player.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"

namespace app {
namespace {

using game::Weapons;

float Length(engine::Vec2 v) { return glm::length(v); }

}  // namespace

Autoplayer::Autoplayer(uint64_t seed, engine::World& w, ScriptPlayer& h, engine::Vec2 size)
    : world(w), hands(h), screenSize(size), random(seed) {
  steadyNeeded = random.Range(kSteadyFramesMin, kSteadyFramesMax);
}

void Autoplayer::Do(ScriptAction action, engine::Vec2 point, const std::string& path) {
  ScriptStep step;
  step.t = world.time.time;
  step.action = action;
  step.to = point;
  step.path = path;
  hands.Apply(step);
}

bool Autoplayer::Tap(engine::Vec2 point) {
  // A finger still dragging lifts first: landing again in the same frame would read as held on,
  // not as a new touch, to the game's input.
  if (fingerDown) {
    LiftFinger();
    return false;
  }
  Do(ScriptAction::Tap, point);
  shootPressedLast = false;  // the tap took the press
  return true;
}

bool Autoplayer::ViewShowsAt(engine::Vec2 point) {
  const engine::EventSystem* events = engine::EventSystem::Current();
  return events == nullptr || events->Raycast(point) == nullptr;
}

bool Autoplayer::InDragArea(engine::Vec2 point) const {
  return point.x >= kDragArea.x * screenSize.x && point.y >= kDragArea.y * screenSize.y &&
         point.x <= kDragArea.z * screenSize.x && point.y <= kDragArea.w * screenSize.y;
}

void Autoplayer::Drag(engine::Vec2 shown, engine::Vec2 to) {
  if (!fingerDown) {
    const engine::Vec2 centre{(kDragArea.x + kDragArea.z) * 0.5f * screenSize.x,
                              (kDragArea.y + kDragArea.w) * 0.5f * screenSize.y};
    const engine::Vec2 grip =
        centre + engine::Vec2{random.Range(-kGripJitter, kGripJitter), random.Range(-kGripJitter, kGripJitter)};
    // A screen over the view (a fade, the pause or an end screen) keeps the finger off: landing
    // there would tap whatever it shows, a results panel's buttons among them.
    if (!ViewShowsAt(grip)) return;
    Do(ScriptAction::PointerDown, grip);  // landing is a jump, not a drag
    fingerDown = true;
    shootPressedLast = false;
    return;
  }
  const engine::Vec2 next = ScriptPlayer::SteerFrom(hands.PointerAt(), shown, to);
  if (InDragArea(next)) {
    Do(ScriptAction::PointerMove, next);
  } else {
    LiftFinger();  // lands again at the centre next frame
  }
}

void Autoplayer::LiftFinger() {
  if (!fingerDown) return;
  Do(ScriptAction::PointerUp, hands.PointerAt());
  fingerDown = false;
  // Lifting the finger releases the control pressed last; the shoot button is held on.
  if (shootHeld && shootPressedLast) Do(ScriptAction::Press, {}, shootPath);
}

bool Autoplayer::PressShoot(const SeenControl& shoot) {
  if (!Reachable(shoot)) return false;  // something lies over it: the finger waits
  shootPath = shoot.path;
  Do(ScriptAction::Press, {}, shootPath);
  shootHeld = true;
  shootPressedLast = true;
  return true;
}

void Autoplayer::ReleaseShoot() {
  if (!shootHeld) return;
  Do(ScriptAction::Release, {}, shootPath);
  shootHeld = false;
  shootPressedLast = false;
}

void Autoplayer::Fire(const ScreenView& view, Weapons weapon, std::optional<engine::Vec2> error) {
  const SeenControl& shoot = *view.shoot;
  // A greyed-out button has dropped the press: the gun stopped and wants a new one.
  if (!shoot.interactable) shootHeld = false;
  const double now = world.time.time;
  if (weapon == Weapons::MachineGun) {
    const bool onTarget = error && Length(*error) <= kFireRadius && !FriendNear(view, view.crosshair, kFriendMargin);
    if (onTarget && shoot.interactable && !shootHeld) PressShoot(shoot);
    if (!onTarget) ReleaseShoot();
    return;
  }
  ReleaseShoot();
  steadyFrames = error && Length(*error) <= kSteadyRadius ? steadyFrames + 1 : 0;
  if (steadyFrames < steadyNeeded || !shoot.interactable || now < missileAllowedAt) return;
  if (FriendNear(view, view.crosshair, kGroupRadius)) return;
  if (!PressShoot(shoot)) return;  // one press, one missile
  ReleaseShoot();
  missileAllowedAt = now + kMissilePause;
  // The one-tap missile deals nothing once its weapon is put away: it stays until it lands.
  if (weapon == Weapons::OneTapMissile) switchAllowedAt = std::max(switchAllowedAt, now + kOneTapFlight);
  steadyFrames = 0;
  steadyNeeded = random.Range(kSteadyFramesMin, kSteadyFramesMax);
}

void Autoplayer::BeginFrame() {
  const double now = world.time.time;
  const ScreenView view = screen.Look(world, screenSize);
  if (view.skip && view.skip->interactable && !skipShown) {
    skipTapAllowedAt = now + random.Range(kSkipReadingMin, kSkipReadingMax);
  }
  skipShown = view.skip && view.skip->interactable;
  if (skipShown) {
    if (now >= skipTapAllowedAt && Reachable(*view.skip)) {
      ReleaseShoot();
      if (Tap(view.skip->centre)) skipTapAllowedAt = now + kSkipTapPause;
    }
    return;
  }
  if (!view.shoot) {  // no drone display: nothing to play with
    ReleaseShoot();
    LiftFinger();
    return;
  }
  if (!view.rockets.empty() && now >= rocketTapAllowedAt) {
    // A rocket behind a button is left alone: the tap would press the button (the pause button).
    std::optional<engine::Vec2> nearest;
    for (engine::Vec2 rocket : view.rockets) {
      if (!ViewShowsAt(rocket)) continue;
      if (!nearest || Length(rocket - view.crosshair) < Length(*nearest - view.crosshair)) nearest = rocket;
    }
    if (nearest) {
      if (Tap(*nearest)) rocketTapAllowedAt = now + kRocketTapPause;
      return;
    }
  }
  if (target != nullptr && now - targetSince >= kGiveUp) {
    passedOver = target;  // out of reach, or past felling: the others first
    passedOverUntil = now + kPassOver;
    target = nullptr;
  }
  if (now >= passedOverUntil) passedOver = nullptr;
  const std::optional<size_t> chosen = ChooseTarget(view, target, passedOver);
  const void* identity = chosen ? view.units[*chosen].identity : nullptr;
  if (identity != target) targetSince = now;
  target = identity;
  if (!chosen) {
    ReleaseShoot();
    LiftFinger();
    steadyFrames = 0;
    return;
  }
  const SeenUnit& unit = view.units[*chosen];
  const Weapons weapon = ChooseWeapon(view, *chosen, now - targetSince >= kStubborn);
  if (weapon != view.selected && now >= switchAllowedAt) {
    const std::optional<SeenWeapon>& button = view.Weapon(weapon);
    if (button && button->button.interactable && Reachable(button->button)) {
      ReleaseShoot();
      if (Tap(button->button.centre)) switchAllowedAt = now + kSwitchPause;
      steadyFrames = 0;
      return;
    }
  }
  const std::optional<engine::Vec2> error = unit.inView ? std::optional(view.crosshair - unit.point) : std::nullopt;
  if (KeepsDragging(error ? std::optional(Length(*error)) : std::nullopt, fingerDown)) {
    Drag(unit.point, view.crosshair);
  } else {
    LiftFinger();
  }
  Fire(view, view.selected, error);
}

}  // namespace app
