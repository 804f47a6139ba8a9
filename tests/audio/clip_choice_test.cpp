// Clip names: the synthesised clips by their own names, other names by the words in them, and
// names with no hint by whether they loop.
#include "app/audio/clip_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using audio::ChooseClip;
using audio::ClipKind;

struct Case {
  const char* name;
  bool loops;
  ClipKind kind;
  bool exact;
};

TEST(ClipChoiceTest, NamesMapToTheirClipOrToTheKindTheirWordsSuggest) {
  const Case cases[] = {
      {"explosion", false, ClipKind::Explosion, true},
      {"drone_hum", true, ClipKind::DroneHum, true},
      {"music", true, ClipKind::Music, true},
      {"rifle_shot", false, ClipKind::RifleShot, true},
      // The names the content uses.
      {"rifle_burst", false, ClipKind::RifleShot, false},
      {"rocket_launch", false, ClipKind::EnemyRocket, false},
      {"rocket_flight", true, ClipKind::MissileFlight, false},  // held: the loop, not the whistle
      {"rocket_destroyed", false, ClipKind::Explosion, false},  // the explosion, not the rocket
      {"truck_explosion", false, ClipKind::Explosion, false},
      {"flare_launch", false, ClipKind::Flare, false},
      {"fire_loop", true, ClipKind::MissileFlight, false},
      // Other words and cases.
      {"TankBlown", false, ClipKind::Explosion, false},
      {"Missile", false, ClipKind::MissileLaunch, false},
      {"MinigunFire", false, ClipKind::MachineGunShot, false},
      {"UIButtonTap", false, ClipKind::ButtonClick, false},
      {"MenuTheme", true, ClipKind::Music, false},
      {"Ambience7", true, ClipKind::DroneHum, false},
      {"Ambience7", false, ClipKind::ButtonClick, false},
      {"Explosion", false, ClipKind::Explosion, false},  // names are exact; words are any case
  };
  for (const Case& c : cases) {
    const audio::ClipChoice choice = ChooseClip(c.name, c.loops);
    EXPECT_EQ(choice.kind, c.kind) << c.name << (c.loops ? " (looping)" : "");
    EXPECT_EQ(choice.exact, c.exact) << c.name;
  }
}

}  // namespace
