/*
 * Makes tweens for single properties of transforms, images and texts. Each function hands
 * Tweener::To a target pointer, the id of its owner, a reader, a writer and the end value; the
 * tweener calls the reader when the tween starts, not here, and the writer whenever it moves the
 * tween. Values travel as Vec4 whatever the property's size, so a reader and its writer must agree
 * on which components they use. The owner id lets the tweener drop the tween once the object is
 * gone.
 */
#include "platform/tween/tween_shortcuts.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace platform::tween {
namespace {

// The callbacks take untyped pointers. Target must be the very type whose address was stored as
// the target, because nothing checks the cast.
template <class Target>
Target& As(const void* target) {
  return *static_cast<Target*>(const_cast<void*>(target));
}

// The id is that of the transform's owner, while the widgets below give their own.
Property OnTransform(engine::Transform& transform, Vec4 (*read)(const void*), void (*write)(void*, Vec4)) {
  return {&transform, transform.Owner().Id(), read, write};
}

// One axis of the local position.
template <int Axis>
Tween LocalMoveAlong(Tweener& tweener, engine::Transform& transform, float to, float duration) {
  // The lambdas become plain function pointers and so cannot capture; Axis is a template parameter
  // to reach them.
  return tweener.To(OnTransform(
                        transform, [](const void* t) { return Vec4(As<engine::Transform>(t).LocalPosition()[Axis]); },
                        [](void* t, Vec4 v) {
                          auto& moved = As<engine::Transform>(t);
                          // Read afresh at each write, so the other two axes keep what was set
                          // meanwhile, for example by LocalMoveX and LocalMoveY running together.
                          Vec3 position = moved.LocalPosition();
                          position[Axis] = v.x;
                          moved.SetLocalPosition(position);
                        }),
                    Vec4(to), duration);
}

}  // namespace

Tween Move(Tweener& tweener, engine::Transform& transform, Vec3 to, float duration) {
  return tweener.To(OnTransform(
                        transform, [](const void* t) { return Vec4(As<engine::Transform>(t).Position(), 0.0f); },
                        [](void* t, Vec4 v) { As<engine::Transform>(t).SetPosition(Vec3(v)); }),
                    Vec4(to, 0.0f), duration);
}

Tween LocalMove(Tweener& tweener, engine::Transform& transform, Vec3 to, float duration) {
  return tweener.To(OnTransform(
                        transform, [](const void* t) { return Vec4(As<engine::Transform>(t).LocalPosition(), 0.0f); },
                        [](void* t, Vec4 v) { As<engine::Transform>(t).SetLocalPosition(Vec3(v)); }),
                    Vec4(to, 0.0f), duration);
}

Tween LocalMoveX(Tweener& tweener, engine::Transform& transform, float to, float duration) {
  return LocalMoveAlong<0>(tweener, transform, to, duration);
}

Tween LocalMoveY(Tweener& tweener, engine::Transform& transform, float to, float duration) {
  return LocalMoveAlong<1>(tweener, transform, to, duration);
}

Tween Scale(Tweener& tweener, engine::Transform& transform, Vec3 to, float duration) {
  return tweener.To(OnTransform(
                        transform, [](const void* t) { return Vec4(As<engine::Transform>(t).LocalScale(), 0.0f); },
                        [](void* t, Vec4 v) { As<engine::Transform>(t).SetLocalScale(Vec3(v)); }),
                    Vec4(to, 0.0f), duration);
}

Tween Fade(Tweener& tweener, engine::Image& image, float alpha, float duration) {
  // The colour's other components are left alone, whereas Color writes all four, so the two
  // contend for the alpha when both run on one image.
  return tweener.To({&image, image.Id(), [](const void* t) { return Vec4(As<engine::Image>(t).color.w); },
                     [](void* t, Vec4 v) { As<engine::Image>(t).color.w = v.x; }},
                    Vec4(alpha), duration);
}

Tween Fade(Tweener& tweener, engine::Text& label, float alpha, float duration) {
  return tweener.To({&label, label.Id(), [](const void* t) { return Vec4(As<engine::Text>(t).color.w); },
                     [](void* t, Vec4 v) { As<engine::Text>(t).color.w = v.x; }},
                    Vec4(alpha), duration);
}

Tween Color(Tweener& tweener, engine::Image& image, Vec4 to, float duration) {
  return tweener.To({&image, image.Id(), [](const void* t) { return As<engine::Image>(t).color; },
                     [](void* t, Vec4 v) { As<engine::Image>(t).color = v; }},
                    to, duration);
}

Tween FillAmount(Tweener& tweener, engine::Image& image, float to, float duration) {
  return tweener.To({&image, image.Id(), [](const void* t) { return Vec4(As<engine::Image>(t).fillAmount); },
                     [](void* t, Vec4 v) { As<engine::Image>(t).fillAmount = v.x; }},
                    Vec4(to), duration);
}

}  // namespace platform::tween
