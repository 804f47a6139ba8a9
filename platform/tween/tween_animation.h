#pragma once
// A tween authored on a scene object: what it animates, to which value, for how long and how.
// It plays when it starts if autoPlay is set; game code restarts it from the beginning and waits
// for its duration (fade screens, banners, rotors, menu entrances).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "platform/tween/tweener.h"

namespace platform::tween {

enum class AnimationType : uint8_t {
  Move,       // world position to endValue.xyz
  LocalMove,  // local position to endValue.xyz
  Rotate,     // turns by endValue.xyz degrees about its own axes
  Scale,      // local scale to endValue.xyz
  Fade,       // opacity of the object's image (or text) to endValue.x
  Color,      // colour of the object's image to endValue
};

class TweenAnimation : public engine::Behaviour {
public:
  AnimationType animationType = AnimationType::Move;
  Vec4 endValue{0.0f};
  float duration = 1.0f;  // one loop [s]
  float delay = 0.0f;     // before the first loop [s]
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: endlessly
  LoopType loopType = LoopType::Restart;
  bool isRelative = false;       // endValue is an offset from the start value
  bool autoPlay = true;          // plays when the component starts
  bool ignoreTimeScale = false;  // runs in real time, also while the game is paused

  // Plays (or resumes) the tween, made on first use.
  void Play();
  void Pause();
  // From the beginning: back to the start values at once, then played again with its delay.
  void Restart();
  // One loop, or every loop when includeLoops (an endless tween: one loop) [s]; without the delay.
  float Duration(bool includeLoops = true) const;
  bool IsPlaying() const { return tween.handle.IsPlaying(); }

  void Start() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;
  const engine::MethodTable* GetMethods() const override;

private:
  // A copied component (a template's instance) makes a tween of its own: a copy starts empty.
  struct OwnTween {
    OwnTween() = default;
    OwnTween(const OwnTween& /*original*/) {}
    OwnTween& operator=(const OwnTween&) = delete;
    Tween handle;
  };
  // The tween, made once from the fields; an empty handle when there is nothing to animate.
  Tween& Made();
  OwnTween tween;
};

// Registers the tween components for content files.
void RegisterTweenTypes(engine::TypeRegistry& registry);

}  // namespace platform::tween

template <>
struct engine::EnumNames<platform::tween::AnimationType> {
  static constexpr std::string_view names[] = {"Move", "LocalMove", "Rotate", "Scale", "Fade", "Color"};
  static constexpr int values[] = {0, 1, 2, 3, 4, 5};
};
