#pragma once
// The humanoid bones game code can ask an animated body for (the aiming pass bends some of them).
// Which scene object is which bone is the animator component's business.
#include <optional>
#include <string_view>

namespace engine {

enum class HumanBodyBones {
  Hips,
  Spine,
  Chest,
  UpperChest,
  Neck,
  Head,
  LeftShoulder,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightShoulder,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
};

inline constexpr int kHumanBodyBoneCount = static_cast<int>(HumanBodyBones::RightFoot) + 1;

// The bone's name as written in content, the same as its enumerator ("LeftUpperArm").
std::string_view BoneName(HumanBodyBones bone);
// The bone of that exact name; none for any other text.
std::optional<HumanBodyBones> BoneFromName(std::string_view name);

}  // namespace engine
