#pragma once
// A screen of interface widgets; shown while enabled. Its widgets are laid out in canvas units,
// which the scale factor turns into screen pixels.
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumNames<CanvasScaleMode> {
  static constexpr std::string_view names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
  static constexpr int values[] = {0, 1};
};

class Canvas : public Behaviour {
public:
  int sortingOrder = 0;  // higher draws on top
  CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;                  // constant pixel size: pixels per canvas unit
  Vec2 referenceResolution{800.0f, 600.0f};  // scale with screen size: the screen it was laid out for [px]
  float matchWidthOrHeight = 0.0f;           // 0 follows the width, 1 the height, between mixes them

  // Screen pixels per canvas unit on a screen of `screenSize` pixels.
  float ScaleFactor(Vec2 screenSize) const;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
