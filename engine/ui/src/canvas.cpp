#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::ScaleFactor(Vec2 screenSize) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f) {
    return 1.0f;
  }
  // Mixed in log space, so a screen twice as wide and half as high at 0.5 keeps the scale 1.
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(std::lerp(logWidth, logHeight, std::clamp(matchWidthOrHeight, 0.0f, 1.0f)));
}

void Canvas::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  Visit(v, "sortingOrder", sortingOrder);
  Visit(v, "scaleMode", scaleMode);
  Visit(v, "scaleFactor", scaleFactor);
  Visit(v, "referenceResolution", referenceResolution);
  Visit(v, "matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace engine
