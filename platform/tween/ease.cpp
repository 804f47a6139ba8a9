/*
 * Turns a tween's linear progress into eased progress. Evaluate answers both ends itself and
 * passes what lies between to the matching tweeny curve, run from 0 to 1 so that its result can be
 * used directly as a factor between a start and an end value. It keeps no state, so the same input
 * gives the same output.
 */
#include "platform/tween/ease.h"

#include <tweeny/easing.h>

namespace platform::tween {

float Evaluate(Ease ease, float t) {
  // The ends are exact, whatever rounding the curve's formula has there.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // tweeny's curves map (position, start, end); over 0..1 they give the eased progress itself.
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear: return E::linear.run(t, 0.0f, 1.0f);
    case Ease::InSine: return E::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::OutSine: return E::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine: return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::InQuad: return E::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad: return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic: return E::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic: return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic: return E::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack: return E::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack: return E::backOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBack: return E::backInOut.run(t, 0.0f, 1.0f);
    case Ease::InElastic: return E::elasticIn.run(t, 0.0f, 1.0f);
    case Ease::OutElastic: return E::elasticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutElastic: return E::elasticInOut.run(t, 0.0f, 1.0f);
  }
  // Reached only by a value that is no enumerator; such a tween runs linearly.
  return t;
}

}  // namespace platform::tween
