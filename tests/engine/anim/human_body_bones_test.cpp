/*
 * Checks that bone values and their names convert into each other, and that text which isn't
 * exactly a bone's name gives no value.
 */
#include "engine/anim/human_body_bones.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(HumanBodyBones, EveryBoneRoundTripsThroughItsName) {
  for (int i = 0; i < kHumanBodyBoneCount; ++i) {
    // The cast relies on the bones being numbered from 0 without gaps.
    const auto bone = static_cast<HumanBodyBones>(i);
    ASSERT_FALSE(BoneName(bone).empty()) << i;
    EXPECT_EQ(BoneFromName(BoneName(bone)), bone) << BoneName(bone);
  }
  EXPECT_EQ(BoneName(HumanBodyBones::UpperChest), "UpperChest");
  EXPECT_EQ(BoneName(HumanBodyBones::RightFoot), "RightFoot");
}

TEST(HumanBodyBones, OtherTextIsNoBone) {
  for (const char* text : {"", "spine", "Left Hand", "RightFoot ", "Tail"}) {
    EXPECT_FALSE(BoneFromName(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace engine
