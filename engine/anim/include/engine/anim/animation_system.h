#pragma once
// Advances the world's enabled Animators once a frame (LoopPhase::Animation hook) and delivers
// their animation events as messages to their objects. One per world.
#include <vector>

namespace engine {

class Animator;
class World;

class AnimationSystem {
public:
  // Hooks itself into `world`, which must outlive it.
  explicit AnimationSystem(World& world);
  ~AnimationSystem();
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  // The system of World::Current(), or nullptr.
  static AnimationSystem* Current();
  static AnimationSystem* Of(const World& world);

  // Advances every enabled Animator by `deltaTime` seconds: what the hook does with Time::deltaTime.
  void Update(float deltaTime);

  // --- used by Animator
  void Register(Animator& animator);
  void Unregister(Animator& animator);

private:
  World* world_;
  std::vector<Animator*> animators;  // enabled ones, in order of enabling; nullptr: removed
  bool dirty = false;
};

}  // namespace engine
