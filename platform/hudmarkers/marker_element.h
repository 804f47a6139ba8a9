#pragma once
// A unit's heads-up marker: an icon over it on screen, an icon on the compass bar, and an icon with
// an arrow at the screen's edge while it is off screen. The window draws the enabled parts; game
// code switches them on, changes their sprites and tints, and removes the compass marker before
// the element when the unit dies.
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/type_info.h"

namespace platform::hudmarkers {

// One drawn part of a marker.
struct MarkerIcon {
  bool enabled = false;
  std::string sprite;       // image under content/, e.g. "sprites/marker_enemy.png"
  engine::Vec4 tint{1.0f};  // RGBA 0..1, multiplies the sprite

  void VisitFields(engine::FieldVisitor& v);
};

class MarkerElement : public engine::Behaviour {
public:
  MarkerIcon onScreenIcon;
  MarkerIcon compassIcon;
  MarkerIcon offScreenIcon;
  MarkerIcon offScreenArrow;

  // Switches all four parts on or off (a removed compass marker stays removed).
  void EnableParts(bool on);
  // Removes the compass-bar marker for good; the rest of the element stays.
  void DestroyCompassMarker();
  bool HasCompassMarker() const { return compassMarker; }

  void VisitFields(engine::FieldVisitor& v) override;

private:
  bool compassMarker = true;
};

// Registers the marker components for content files.
void RegisterMarkerTypes(engine::TypeRegistry& registry);

}  // namespace platform::hudmarkers
