/*
 * Parameter and state calls are forwarded to an AnimatorPlayer that player() looks up each time,
 * so a changed controller takes effect at the next such call, a getter or the AnimationSystem's
 * update included. Parameter values and layer states live in that player and are lost when it is
 * replaced, while the playback rate is kept here and handed to each new one. Enabling enters the
 * component in its world's AnimationSystem; disabling or destroying it takes it out.
 */
#include "engine/anim/animator.h"

#include "engine/anim/animation_system.h"
#include "engine/anim/playable_director.h"
#include "engine/base/log.h"
#include "engine/content/asset.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void AnimatorBone::VisitFields(FieldVisitor& v) {
  Visit(v, "bone", bone);
  Visit(v, "target", target);
}

// The player, the warning flag and the system link are not copied: the copy builds its own player
// in the default states and registers when it is enabled itself.
Animator::Animator(const Animator& other)
    : Behaviour(other),
      controller(other.controller),
      applyRootMotion(other.applyRootMotion),
      bones(other.bones),
      speed_(other.speed_) {}

Animator::~Animator() {
  // The system keeps raw pointers, so an animator destroyed while still registered must clear its
  // slot.
  if (system != nullptr) system->Unregister(*this);
}

AnimatorPlayer* Animator::player() const {
  const AnimatorControllerAsset* asset = controller.Get();
  const ObjectId assetId = asset != nullptr ? asset->Id() : ObjectId{};
  // Compares ids, so setting the same asset again keeps the running player. Going from A to B, or
  // to none, drops the player with its parameters. The second test builds one when the ids match
  // but no player exists yet.
  if (assetId != playing || (asset != nullptr && !player_)) {
    player_.reset();
    playing = assetId;
    if (asset != nullptr) {
      player_ = std::make_unique<AnimatorPlayer>(asset->Compiled());
      // A new player starts at rate 1.
      player_->SetSpeed(speed_);
    }
  }
  if (!player_ && !warnedNoController) {
    warnedNoController = true;
    Log::Warning("Animator on '" + gameObject().name + "' has no controller; parameters and playback are ignored");
  }
  return player_.get();
}

void Animator::SetFloat(AnimatorId parameter, float value) {
  if (AnimatorPlayer* p = player()) p->SetFloat(parameter, value);
}

void Animator::SetFloat(AnimatorId parameter, float target, float dampTime, float deltaTime) {
  if (AnimatorPlayer* p = player()) p->SetFloat(parameter, target, dampTime, deltaTime);
}

void Animator::SetInteger(AnimatorId parameter, int value) {
  if (AnimatorPlayer* p = player()) p->SetInteger(parameter, value);
}

void Animator::SetBool(AnimatorId parameter, bool value) {
  if (AnimatorPlayer* p = player()) p->SetBool(parameter, value);
}

void Animator::SetTrigger(AnimatorId parameter) {
  if (AnimatorPlayer* p = player()) p->SetTrigger(parameter);
}

void Animator::ResetTrigger(AnimatorId parameter) {
  if (AnimatorPlayer* p = player()) p->ResetTrigger(parameter);
}

float Animator::GetFloat(AnimatorId parameter) const {
  const AnimatorPlayer* p = player();
  return p != nullptr ? p->GetFloat(parameter) : 0.0f;
}

int Animator::GetInteger(AnimatorId parameter) const {
  const AnimatorPlayer* p = player();
  return p != nullptr ? p->GetInteger(parameter) : 0;
}

bool Animator::GetBool(AnimatorId parameter) const {
  const AnimatorPlayer* p = player();
  return p != nullptr && p->GetBool(parameter);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  const AnimatorPlayer* p = player();
  return p != nullptr ? p->GetCurrentAnimatorStateInfo(layer) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  const AnimatorPlayer* p = player();
  return p != nullptr ? p->GetNextAnimatorStateInfo(layer) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
  const AnimatorPlayer* p = player();
  return p != nullptr && p->IsInTransition(layer);
}

void Animator::Play(AnimatorId state, int layer, float normalisedTime) {
  if (AnimatorPlayer* p = player()) p->Play(state, layer, normalisedTime);
}

void Animator::speed(float value) {
  // Negative rates become a pause: -0.5 is stored as 0.
  speed_ = value < 0.0f ? 0.0f : value;
  // Tests player_ directly, so setting the rate neither builds a player nor logs the missing
  // controller.
  if (player_) player_->SetSpeed(speed_);
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  for (const AnimatorBone& entry : bones) {
    // The first entry for a bone decides, even when its target is gone; later duplicates are not
    // tried.
    if (entry.bone == bone) return entry.target ? &entry.target->transform() : nullptr;
  }
  return nullptr;
}

void Animator::OnEnable() {
  // In a world without an AnimationSystem the animator stays unregistered: parameters still work,
  // but nothing advances it.
  if (AnimationSystem* animation = AnimationSystem::Of(gameObject().world())) animation->Register(*this);
}

void Animator::OnDisable() {
  if (system != nullptr) system->Unregister(*this);
}

void Animator::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  Visit(v, "controller", controller);
  Visit(v, "applyRootMotion", applyRootMotion);
  Visit(v, "bones", bones);
}

void RegisterAnimationTypes(TypeRegistry& types, AssetTypeRegistry& assets) {
  types.Register<Animator>();
  types.Register<PlayableDirector>();
  assets.Register<AnimatorControllerAsset>();
}

}  // namespace engine
