/*
 * Builds one tween from a component's authored fields and lets Play, Pause and Restart steer it.
 * Made is the centre: it creates the tween on first need and hands back the same handle while that
 * is active, so the fields are read once and later edits to them do not reach the running tween.
 * The tween is kept after it completes, so Restart can run it again from the start values it first
 * read, until OnDestroy kills it.
 */
#include "platform/tween/tween_animation.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/tween/tween_shortcuts.h"

namespace platform::tween {

void TweenAnimation::Play() {
  if (!Made().IsActive()) return;
  // A new tween is already playing. One that has finished stays stopped here, because the handle's
  // Play does not revive it; Restart does.
  if (!tween.handle.IsPlaying()) tween.handle.Play();
}

void TweenAnimation::Pause() { tween.handle.Pause(); }

void TweenAnimation::Restart() {
  // A tween not made yet starts from the values the object has now, which is the beginning.
  if (tween.handle.IsActive()) {
    tween.handle.Restart();
  } else {
    Made();
  }
}

float TweenAnimation::Duration(bool includeLoops) const {
  // An endless tween has loops -1 and so counts one loop; 3 loops of 0.5 s give 1.5 s.
  return includeLoops && loops > 1 ? duration * static_cast<float>(loops) : duration;
}

void TweenAnimation::Start() {
  // Tweens are created playing, so making it is enough to start it.
  if (autoPlay) Made();
}

void TweenAnimation::OnDestroy() { tween.handle.Kill(); }

Tween& TweenAnimation::Made() {
  if (tween.handle.IsActive()) return tween.handle;
  Tweener* tweener = Tweener::Current();
  if (tweener == nullptr) {
    engine::Log::Error("TweenAnimation on " + gameObject().name + ": the world has no Tweener");
    return tween.handle;
  }
  engine::Transform& t = transform();
  const Vec3 to(endValue);
  switch (animationType) {
    case AnimationType::Move: tween.handle = Move(*tweener, t, to, duration); break;
    case AnimationType::LocalMove: tween.handle = LocalMove(*tweener, t, to, duration); break;
    case AnimationType::Rotate: tween.handle = tweener->RotateBy(t, to, duration); break;
    case AnimationType::Scale: tween.handle = Scale(*tweener, t, to, duration); break;
    case AnimationType::Fade:
      if (auto* image = gameObject().GetComponent<engine::Image>()) {
        tween.handle = tween::Fade(*tweener, *image, endValue.x, duration);
      } else if (auto* label = gameObject().GetComponent<engine::Text>()) {
        tween.handle = tween::Fade(*tweener, *label, endValue.x, duration);
      }
      break;
    case AnimationType::Color:
      if (auto* image = gameObject().GetComponent<engine::Image>())
        tween.handle = tween::Color(*tweener, *image, endValue, duration);
      break;
  }
  // Still empty when Fade found neither an image nor a text, or Color no image.
  if (!tween.handle.IsActive()) {
    engine::Log::Error("TweenAnimation on " + gameObject().name + ": no image or text to fade or colour");
    return tween.handle;
  }
  // Set at once, before an update can start the tween, since that is when its start and relative
  // end are worked out.
  tween.handle.SetEase(ease)
      .SetDelay(delay)
      .SetLoops(loops, loopType)
      .SetRelative(isRelative)
      .SetClock(ignoreTimeScale ? Clock::Real : Clock::Game)
      .SetAutoKill(false);
  return tween.handle;
}

// The tween itself is not listed: it is made at run time from these fields.
void TweenAnimation::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "animationType", animationType);
  engine::Visit(v, "endValue", endValue);
  engine::Visit(v, "duration", duration);
  engine::Visit(v, "delay", delay);
  engine::Visit(v, "ease", ease);
  engine::Visit(v, "loops", loops);
  engine::Visit(v, "loopType", loopType);
  engine::Visit(v, "isRelative", isRelative);
  engine::Visit(v, "autoPlay", autoPlay);
  engine::Visit(v, "ignoreTimeScale", ignoreTimeScale);
}

const engine::MethodTable* TweenAnimation::GetMethods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<TweenAnimation>({
      {"Play", &TweenAnimation::Play},
      {"Pause", &TweenAnimation::Pause},
      {"Restart", &TweenAnimation::Restart},
  });
  return &table;
}

void RegisterTweenTypes(engine::TypeRegistry& registry) { registry.Register<TweenAnimation>(); }

}  // namespace platform::tween
