#pragma once
// The game's fixed names: object tags, message names, animation parameters and shader names,
// spelled once so every subsystem compares them alike (exactly, letter case included).
#include <string_view>

namespace game {

class ScriptLocalization {
public:
  static constexpr std::string_view FillAmount = "_FillAmount";
  static constexpr std::string_view EnemyUIShader = "Sprites/EnemyUI";
  static constexpr std::string_view UntaggedTag = "Untagged";
  static constexpr std::string_view EnemyTag = "Enemy";
  static constexpr std::string_view HitBoxTag = "HitBox";
  static constexpr std::string_view PlayerTag = "Player";
  static constexpr std::string_view FriendlyAITag = "FriendlyAI";
  static constexpr std::string_view MainCameraTag = "MainCamera";
  static constexpr std::string_view RootTag = "Root";  // the rig that carries the drone camera
  // Part of the tag of every enemy rocket: flares chase what has it.
  static constexpr std::string_view EnemyRocketTag = "EnemyRocket";
  static constexpr std::string_view BulletDecalTag = "BulletDecal";
  static constexpr std::string_view RocketTag = "Rocket";              // the one-tap missile
  static constexpr std::string_view RocketHomingTag = "RocketHoming";  // the homing missile
  static constexpr std::string_view DamageFromTank = "DamageFromTank";
  static constexpr std::string_view DamageFromRocket = "DamageFromRocket";
  static constexpr std::string_view Damage = "Damage";
  static constexpr std::string_view PlayerDamage = "PlayerDamage";
  static constexpr std::string_view MainBody_Damaged = "MainBody_Damaged";
  static constexpr std::string_view Pause = "Pause";
  static constexpr std::string_view Blend = "Blend";
  static constexpr std::string_view Locomotion = "Locomotion";
  static constexpr std::string_view Scared = "Scared";
  static constexpr std::string_view Aim = "Aim";
  static constexpr std::string_view Shoot = "Shoot";
  static constexpr std::string_view Reload = "Reload";
  static constexpr std::string_view HitReaction = "HitReaction";
  static constexpr std::string_view Death = "Death";
  static constexpr std::string_view Sit = "Sit";
  static constexpr std::string_view Salute = "Salute";
  static constexpr std::string_view AlertMirror = "AlertMirror";

  // The single entry point for display texts; there is no translation table, so the term
  // comes back unchanged.
  static std::string_view Get(std::string_view Term) { return Term; }
};

}  // namespace game
