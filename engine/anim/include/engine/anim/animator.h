#pragma once
// The animation component: plays its controller asset on its object. The AnimationSystem
// advances every enabled Animator once a frame (LoopPhase::Animation) by Time::deltaTime and
// delivers each animation event crossed as gameObject().SendMessage(method, argument). The
// player is made from the controller on first use, and again when another controller is set.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller_asset.h"
#include "engine/anim/animator_player.h"
#include "engine/anim/human_body_bones.h"
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"

namespace engine {

class AnimationSystem;
class AssetTypeRegistry;
class TypeRegistry;

// Humanoid bones in content files go by their names ("LeftUpperArm").
template <>
struct EnumNames<HumanBodyBones> {
  static inline const std::array<std::string_view, kHumanBodyBoneCount> names = [] {
    std::array<std::string_view, kHumanBodyBoneCount> all{};
    for (int i = 0; i < kHumanBodyBoneCount; ++i) all[i] = BoneName(static_cast<HumanBodyBones>(i));
    return all;
  }();
  static inline const std::array<int, kHumanBodyBoneCount> values = [] {
    std::array<int, kHumanBodyBoneCount> all{};
    for (int i = 0; i < kHumanBodyBoneCount; ++i) all[i] = i;
    return all;
  }();
};

// Which scene object stands for a humanoid bone.
struct AnimatorBone {
  HumanBodyBones bone = HumanBodyBones::Hips;
  Ref<GameObject> target;
  void VisitFields(FieldVisitor& v);
};

class Animator : public Behaviour {
public:
  Animator() = default;
  Animator(const Animator& other);
  ~Animator() override;

  Ref<AnimatorControllerAsset> controller;
  bool applyRootMotion = false;     // read by whoever moves the object; clips carry no motion here
  std::vector<AnimatorBone> bones;  // humanoid bone -> object, for GetBoneTransform

  static constexpr int StringToHash(std::string_view name) { return AnimatorPlayer::StringToHash(name); }

  // Parameters by hashed id or by name; without a controller they are ignored (one warning).
  void SetFloat(AnimatorId parameter, float value);
  // Damped toward `target` over about `dampTime` seconds for a step of `deltaTime` seconds.
  void SetFloat(AnimatorId parameter, float target, float dampTime, float deltaTime);
  void SetInteger(AnimatorId parameter, int value);
  void SetBool(AnimatorId parameter, bool value);
  void SetTrigger(AnimatorId parameter);
  void ResetTrigger(AnimatorId parameter);
  float GetFloat(AnimatorId parameter) const;
  int GetInteger(AnimatorId parameter) const;
  bool GetBool(AnimatorId parameter) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  void Play(AnimatorId state, int layer = 0, float normalisedTime = 0.0f);

  // Playback rate of every state; 0 pauses. Kept across controller changes.
  float speed() const { return speed_; }
  void speed(float value);

  // The object mapped to `bone` in `bones`, or nullptr when unmapped or destroyed.
  Transform* GetBoneTransform(HumanBodyBones bone) const;
  // The player of the current controller, made on first use and again when the controller
  // changes; nullptr (one warning per animator) without one.
  AnimatorPlayer* player() const;

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

private:
  friend class AnimationSystem;

  mutable std::unique_ptr<AnimatorPlayer> player_;
  mutable ObjectId playing{};  // the asset player_ was made from
  mutable bool warnedNoController = false;
  float speed_ = 1.0f;
  AnimationSystem* system = nullptr;  // the system it is registered with while enabled
};

// Registers the Animator and PlayableDirector components and the controller asset for content files.
void RegisterAnimationTypes(TypeRegistry& types, AssetTypeRegistry& assets);

}  // namespace engine
