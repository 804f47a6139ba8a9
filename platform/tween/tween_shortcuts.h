#pragma once
// The tweens the game's screens and objects use, on engine transforms and widgets. Each tween
// ends, uncompleted, when the object it drives is destroyed.
#include "platform/tween/tweener.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace platform::tween {

// Position in the world, and in the parent's space (all axes, or one).
Tween Move(Tweener& tweener, engine::Transform& transform, Vec3 to, float duration);
Tween LocalMove(Tweener& tweener, engine::Transform& transform, Vec3 to, float duration);
Tween LocalMoveX(Tweener& tweener, engine::Transform& transform, float to, float duration);
Tween LocalMoveY(Tweener& tweener, engine::Transform& transform, float to, float duration);
// Local scale.
Tween Scale(Tweener& tweener, engine::Transform& transform, Vec3 to, float duration);
// Opacity (the colour's alpha) and colour of a widget; an image's fill amount.
Tween Fade(Tweener& tweener, engine::Image& image, float alpha, float duration);
Tween Fade(Tweener& tweener, engine::Text& label, float alpha, float duration);
Tween Color(Tweener& tweener, engine::Image& image, Vec4 to, float duration);
Tween FillAmount(Tweener& tweener, engine::Image& image, float to, float duration);

}  // namespace platform::tween
