#include "engine/anim/animation_system.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/core/world_systems.h"

namespace engine {
namespace {

// Events one animator may fire in one update; more are dropped with a warning by the player.
constexpr size_t kMaxEventsPerUpdate = 32;

// The event's argument as a message argument; strings view the controller.
MessageArg ToMessage(const AnimationEventArg& argument) {
  return std::visit(
      [](const auto& value) -> MessageArg {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<T, std::string>) {
          return std::string_view(value);
        } else {
          return value;
        }
      },
      argument);
}

}  // namespace

AnimationSystem::AnimationSystem(World& world) : world_(&world) {
  WorldSystems<AnimationSystem>::Add(world, *this, "AnimationSystem");
  animators.reserve(256);
  world.AddHook(LoopPhase::Animation, this,
                [](void* self, World& w) { static_cast<AnimationSystem*>(self)->Update(w.time.deltaTime); });
}

AnimationSystem::~AnimationSystem() {
  world_->RemoveHooks(this);
  for (Animator* a : animators) {
    if (a != nullptr) a->system = nullptr;
  }
  WorldSystems<AnimationSystem>::Remove(*this);
}

AnimationSystem* AnimationSystem::Current() { return WorldSystems<AnimationSystem>::Current(); }

AnimationSystem* AnimationSystem::Of(const World& world) { return WorldSystems<AnimationSystem>::Of(world); }

void AnimationSystem::Register(Animator& animator) {
  if (animator.system == this) return;
  if (animator.system != nullptr) animator.system->Unregister(animator);
  animator.system = this;
  animators.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
  if (animator.system != this) return;
  animator.system = nullptr;
  std::replace(animators.begin(), animators.end(), &animator, static_cast<Animator*>(nullptr));
  dirty = true;
}

void AnimationSystem::Update(float deltaTime) {
  std::array<const AnimationEvent*, kMaxEventsPerUpdate> fired{};
  // Animators enabled by an event start with the next update.
  for (size_t i = 0, n = animators.size(); i < n; ++i) {
    Animator* animator = animators[i];
    if (animator == nullptr || animator->IsDestroying()) continue;
    AnimatorPlayer* player = animator->player();
    if (player == nullptr) continue;
    const size_t count = player->Update(deltaTime, fired);
    GameObject& object = animator->gameObject();
    for (size_t e = 0; e < count; ++e) {
      // A receiver may switch the animator or its object off: the rest of its events lapse.
      if (animators[i] != animator || object.IsDestroying() || !object.activeInHierarchy()) break;
      object.SendMessage(fired[e]->method, ToMessage(fired[e]->argument));
    }
  }
  if (dirty) {
    std::erase(animators, static_cast<Animator*>(nullptr));
    dirty = false;
  }
}

}  // namespace engine
