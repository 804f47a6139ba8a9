/*
 * Feeds hand-built screens to the autoplayer's decision functions and compares their answers:
 * which unit to aim at, whether the finger keeps dragging, how many enemies stand together, which
 * weapon to use and whether a friend is in the way. No world or input system runs here; a view
 * from Screen(), filled with units from the small helpers, and a few plain arguments are the whole
 * input. Units are named by their index in that view, so the order in which a case lists them is
 * part of what it expects.
 */
#include "app/autoplay_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using app::ScreenView;
using app::SeenUnit;
using engine::Vec2;
using game::Weapons;

constexpr Vec2 kCrosshair{960.0f, 540.0f};

// For a unit out of view the point is where its arrow shows, which some cases put outside the 1920
// x 1080 screen. The identity stays at its default here; the test about keeping a target sets it
// itself.
SeenUnit Enemy(Vec2 point, bool inView = true) { return {point, inView, false, false}; }
SeenUnit Friend(Vec2 point) { return {point, true, true, false}; }
SeenUnit Vehicle(Vec2 point) { return {point, true, false, true}; }

// A screen with the crosshair in the middle, the shoot button usable, and bars holding the
// given ammunition (machine gun, one-tap, homing).
ScreenView Screen(std::vector<SeenUnit> units, float gun = 100.0f, float oneTap = 3.0f, float homing = 2.0f) {
  ScreenView view;
  view.size = {1920.0f, 1080.0f};
  view.crosshair = kCrosshair;
  view.units = std::move(units);
  view.shoot = app::SeenControl{"Hud/Shoot", {1700.0f, 200.0f}, true, {}};
  // The position in this array is the weapon's place in view.weapons, so the order must stay
  // machine gun, one-tap, homing.
  const float bars[3] = {gun, oneTap, homing};
  for (size_t n = 0; n < 3; ++n)
    view.weapons[n] = app::SeenWeapon{{"Hud/Weapon" + std::to_string(n), {}, true, {}}, bars[n]};
  return view;
}

TEST(AutoplayRulesTest, TheTargetIsTheEnemyInViewNearestTheCrosshair) {
  struct Case {
    const char* what;
    std::vector<SeenUnit> units;
    std::optional<size_t> target;
  };
  // Distances count from the crosshair at (960, 540). In the second case the units are 540 px and
  // about 171 px away, so index 1 wins. In the third the arrow is 660 px away and the enemy in
  // view about 966 px, yet being in view decides first.
  const std::vector<Case> cases = {
      {"nothing shows", {}, std::nullopt},
      {"the nearer of two in view", {Enemy({1500, 540}), Enemy({900, 700})}, 1},
      {"one in view before a nearer arrow", {Enemy({980, 1200}, false), Enemy({100, 100})}, 1},
      {"the shortest arrow when none is in view", {Enemy({-900, 540}, false), Enemy({2100, 600}, false)}, 1},
      {"never a friend, however near", {Friend(kCrosshair), Enemy({1800, 900})}, 1},
      {"only friends", {Friend({900, 500}), Friend({100, 100})}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(app::ChooseTarget(Screen(c.units)), c.target) << c.what;
}

TEST(AutoplayRulesTest, TheTargetIsKeptUntilGoneOrLeftTheViewAndOnePassedOverWaits) {
  // Only the addresses matter, as identities to compare. No unit in the cases carries the address
  // of `gone`, so keeping it stands for a target that has disappeared.
  int a = 0, b = 0, gone = 0;  // identities
  const auto Seen = [](Vec2 point, const void* identity, bool inView = true) {
    SeenUnit unit = Enemy(point, inView);
    unit.identity = identity;
    return unit;
  };
  struct Case {
    const char* what;
    std::vector<SeenUnit> units;
    const void* kept;
    const void* passedOver;
    std::optional<size_t> target;
  };
  // A kept target survives leaving the view only while no other enemy is in view. A passed-over
  // one loses even at distance 0 to an enemy out of view, but is still chosen when it is alone, so
  // passing over never leaves the player without a target.
  const std::vector<Case> cases{
      {"kept though another came nearer", {Seen({900, 500}, &a), Seen({1000, 600}, &b)}, &b, nullptr, 1},
      {"kept out of view with no enemy in view",
       {Seen({-50, 500}, &a, false), Seen({-90, 500}, &b, false)},
       &b,
       nullptr,
       1},
      {"dropped once out of view while another is in it",
       {Seen({900, 500}, &a), Seen({-50, 500}, &b, false)},
       &b,
       nullptr,
       0},
      {"gone: the nearest", {Seen({900, 500}, &a), Seen({700, 500}, &b)}, &gone, nullptr, 0},
      {"passed over for one farther and out of view",
       {Seen({960, 540}, &a), Seen({-50, 500}, &b, false)},
       nullptr,
       &a,
       1},
      {"passed over, yet the only enemy", {Seen({960, 540}, &a)}, nullptr, &a, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::ChooseTarget(Screen(c.units), c.kept, c.passedOver), c.target) << c.what;
  }
}

TEST(AutoplayRulesTest, TheFingerRestsOnTargetAndLandsAgainOnlyBeyondTheResumeGap) {
  struct Case {
    std::optional<float> error;
    bool dragging;
    bool drags;
  };
  // A dragging finger is measured against kDragRest and a resting one against kDragResume, so the
  // same error can give different answers depending on `dragging`. The cases lie one unit either
  // side of a limit; the exact limits are not pinned down.
  const std::vector<Case> cases{
      {std::nullopt, false, true},              // out of view: drag to it
      {app::kDragRest + 1.0f, true, true},      // not yet settled
      {app::kDragRest - 1.0f, true, false},     // settled: lift
      {app::kDragResume - 1.0f, false, false},  // resting through a small drift
      {app::kDragResume + 1.0f, false, true},   // drifted off: land again
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::KeepsDragging(c.error, c.dragging), c.drags)
        << (c.error ? *c.error : -1.0f) << (c.dragging ? " dragging" : " resting");
  }
}

TEST(AutoplayRulesTest, AGroupIsEnemiesInViewCloseToTheTarget) {
  const ScreenView view = Screen({Enemy({960, 540}), Enemy({1100, 600}), Enemy({900, 400}),
                                  Enemy({1400, 540}),         // beyond the group's radius
                                  Enemy({1000, 560}, false),  // not in view: its arrow is elsewhere
                                  Friend({980, 540})});
  // The target counts itself: the enemies at (1100, 600) and (900, 400) are each about 152 px from
  // it, which makes three.
  EXPECT_EQ(app::GroupAround(view, 0), 3);
  // The radius is taken around the given target, not the crosshair: from (1400, 540) the closest
  // other enemy in view is about 306 px away, so the target stands alone.
  EXPECT_EQ(app::GroupAround(view, 3), 1);
}

TEST(AutoplayRulesTest, TheWeaponSuitsTheTargetAndHasAShot) {
  const std::vector<SeenUnit> group = {Enemy({960, 540}), Enemy({1050, 560}), Enemy({900, 600})};
  const std::vector<SeenUnit> single = {Enemy({960, 540})};
  const std::vector<SeenUnit> vehicle = {Vehicle({960, 540})};
  struct Case {
    const char* what;
    ScreenView view;
    Weapons weapon;
  };
  // A missile needs a whole unit in its bar: 0.9 homing is no shot and the choice falls to the
  // one-tap missile, while 0.5 and 0.2 leave the gun. With all bars at 0 the gun is still
  // returned, so there is an answer even without a shot.
  std::vector<Case> cases = {
      {"the machine gun on a soldier", Screen(single), Weapons::MachineGun},
      {"the homing missile on a group", Screen(group), Weapons::HomingMissile},
      {"the one-tap missile on a group when no homing missile is left", Screen(group, 100, 3, 0.9f),
       Weapons::OneTapMissile},
      {"the machine gun on a group when no missile is left", Screen(group, 100, 0.5f, 0.2f), Weapons::MachineGun},
      {"the one-tap missile on a vehicle", Screen(vehicle), Weapons::OneTapMissile},
      {"the homing missile on a vehicle when the one-tap bar is empty", Screen(vehicle, 100, 0, 2),
       Weapons::HomingMissile},
      {"a missile on a soldier while the gun's bar is empty", Screen(single, 0, 3, 2), Weapons::OneTapMissile},
      {"the gun again when nothing has a shot", Screen(single, 0, 0, 0), Weapons::MachineGun},
  };
  ScreenView refilling = Screen(single, 40, 0, 2);
  refilling.selected = Weapons::MachineGun;
  refilling.shoot->interactable = false;  // greyed out until the gun's bar is full again
  cases.push_back({"another weapon while the selected gun refills", refilling, Weapons::HomingMissile});
  // Same bars as in the case before, but the greyed button now belongs to the homing missile. The
  // gun's 40 therefore counts as a shot, and the gun is the usual choice for a single soldier.
  ScreenView away = Screen(single, 40, 0, 2);
  away.selected = Weapons::HomingMissile;
  away.shoot->interactable = false;  // the homing bar's state says nothing of the gun's
  cases.push_back({"the gun's partly refilled bar while another weapon is selected", away, Weapons::MachineGun});
  for (const Case& c : cases) EXPECT_EQ(app::ChooseWeapon(c.view, 0), c.weapon) << c.what;
}

TEST(AutoplayRulesTest, AStubbornSoldierGetsAMissileWhileItsBarHoldsOne) {
  // The last argument marks the target as stubborn. With it a lone soldier gets the one-tap
  // missile first, then homing once that bar is empty, and the gun only when both are.
  EXPECT_EQ(app::ChooseWeapon(Screen({Enemy({960, 540})}), 0, true), Weapons::OneTapMissile);
  EXPECT_EQ(app::ChooseWeapon(Screen({Enemy({960, 540})}, 100.0f, 0.0f), 0, true), Weapons::HomingMissile);
  EXPECT_EQ(app::ChooseWeapon(Screen({Enemy({960, 540})}, 100.0f, 0.0f, 0.0f), 0, true), Weapons::MachineGun);
}

TEST(AutoplayRulesTest, AFriendInViewNearThePointHoldsTheFire) {
  // The friend in view is about 45 px from the crosshair, inside a radius of 60 but outside 30.
  // The one out of view is only 20 px away, so counting it would make the 30 px check fail.
  const ScreenView view = Screen({Friend({1000, 560}), Enemy({960, 540}), {{960, 560}, false, true, false}});
  EXPECT_TRUE(app::FriendNear(view, kCrosshair, 60.0f));
  EXPECT_FALSE(app::FriendNear(view, kCrosshair, 30.0f));  // the friend out of view is not seen
  EXPECT_FALSE(app::FriendNear(Screen({Enemy(kCrosshair)}), kCrosshair, 500.0f));
}

}  // namespace
