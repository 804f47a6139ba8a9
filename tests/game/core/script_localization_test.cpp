/*
 * Pins the exact spelling of the tag, shader and animation names, the pass-through text lookup,
 * and the conversion between modes, scenes and their names.
 */
#include "game/core/script_localization.h"

#include <gtest/gtest.h>

#include "game/core/modes.h"

namespace {

using game::ScriptLocalization;

TEST(ScriptLocalizationTest, GetReturnsAnyTextUnchanged) {
  for (std::string_view term : {"", "Pause", "Mission complete", "  spaced  "}) {
    EXPECT_EQ(ScriptLocalization::Get(term), term);
  }
}

TEST(ScriptLocalizationTest, NamesAreExactIncludingCase) {
  EXPECT_EQ(ScriptLocalization::EnemyTag, "Enemy");
  // The comparison is case sensitive, so a lower-case tag would match nothing.
  EXPECT_NE(ScriptLocalization::EnemyTag, "enemy");
  EXPECT_EQ(ScriptLocalization::HitBoxTag, "HitBox");
  EXPECT_EQ(ScriptLocalization::FriendlyAITag, "FriendlyAI");
  EXPECT_EQ(ScriptLocalization::MainBody_Damaged, "MainBody_Damaged");
  EXPECT_EQ(ScriptLocalization::FillAmount, "_FillAmount");
  EXPECT_EQ(ScriptLocalization::EnemyUIShader, "Sprites/EnemyUI");
  EXPECT_EQ(ScriptLocalization::HitReaction, "HitReaction");
}

TEST(ModesTest, NamesRoundTrip) {
  EXPECT_EQ(game::ModeName(game::Modes::Artillery), "Artillery");
  EXPECT_EQ(game::ModeFromName("Drone"), game::Modes::Drone);
  // An unknown name gives an empty optional rather than a default mode.
  EXPECT_EQ(game::ModeFromName("drone"), std::nullopt);
  // A value outside the enum gives an empty name.
  EXPECT_EQ(game::ModeName(static_cast<game::Modes>(9)), "");
  EXPECT_EQ(game::SceneName(game::Scenes::DroneController), "DroneController");
}

}  // namespace
