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
      {"Explosion", false, ClipKind::Explosion, true},
      {"DroneHum", true, ClipKind::DroneHum, true},
      {"Music", true, ClipKind::Music, true},
      {"TankBlown", false, ClipKind::Explosion, false},
      {"MissileExplosion", false, ClipKind::Explosion, false},  // the explosion, not the missile
      {"missile_loop", true, ClipKind::MissileFlight, false},
      {"Missile", false, ClipKind::MissileLaunch, false},
      {"MinigunFire", false, ClipKind::MachineGunShot, false},
      {"SniperShot", false, ClipKind::RifleShot, false},
      {"RPG_Whoosh", false, ClipKind::EnemyRocket, false},
      {"UIButtonTap", false, ClipKind::ButtonClick, false},
      {"MenuTheme", true, ClipKind::Music, false},
      {"FlareDrop", false, ClipKind::Flare, false},
      {"Ambience7", true, ClipKind::DroneHum, false},
      {"Ambience7", false, ClipKind::ButtonClick, false},
      {"explosion", false, ClipKind::Explosion, false},  // names are exact; words are any case
  };
  for (const Case& c : cases) {
    const audio::ClipChoice choice = ChooseClip(c.name, c.loops);
    EXPECT_EQ(choice.kind, c.kind) << c.name << (c.loops ? " (looping)" : "");
    EXPECT_EQ(choice.exact, c.exact) << c.name;
  }
}

}  // namespace
