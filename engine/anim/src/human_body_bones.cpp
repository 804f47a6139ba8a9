/*
 * Maps bones to names and back through one table in which entry i names the enumerator with value
 * i, so both directions depend on that order.
 */
#include "engine/anim/human_body_bones.h"

#include <array>

namespace engine {
namespace {

// In enumerator order.
constexpr std::array<std::string_view, kHumanBodyBoneCount> kNames = {
    "Hips",         "Spine",        "Chest",    "UpperChest",    "Neck",          "Head",          "LeftShoulder",
    "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand",
    "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot",
};

}  // namespace

std::string_view BoneName(HumanBodyBones bone) {
  const auto index = static_cast<size_t>(bone);
  // An out-of-range value gives an empty view instead of reading past the table.
  return index < kNames.size() ? kNames[index] : std::string_view();
}

// Matching is exact, so "hips" gives nullopt.
std::optional<HumanBodyBones> BoneFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<HumanBodyBones>(i);
  }
  return std::nullopt;
}

}  // namespace engine
