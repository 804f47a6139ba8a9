/*
 * Switches the parts of a marker as a group and names their fields for content files.
 */
#include "platform/hudmarkers/marker_element.h"

namespace platform::hudmarkers {

void MarkerIcon::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "enabled", enabled);
  engine::Visit(v, "sprite", sprite);
  engine::Visit(v, "tint", tint);
}

void MarkerElement::EnableParts(bool on) {
  onScreenIcon.enabled = on;
  // Without the flag, a later EnableParts(true) would bring back the icon that
  // DestroyCompassMarker removed.
  compassIcon.enabled = on && compassMarker;
  offScreenIcon.enabled = on;
  offScreenArrow.enabled = on;
}

void MarkerElement::DestroyCompassMarker() {
  compassMarker = false;
  compassIcon.enabled = false;
}

void MarkerElement::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "onScreenIcon", onScreenIcon);
  engine::Visit(v, "compassIcon", compassIcon);
  engine::Visit(v, "offScreenIcon", offScreenIcon);
  engine::Visit(v, "offScreenArrow", offScreenArrow);
  // Visited along with the icons, so a marker stored without its compass part stays without it.
  engine::Visit(v, "compassMarker", compassMarker);
}

void RegisterMarkerTypes(engine::TypeRegistry& registry) { registry.Register<MarkerElement>(); }

}  // namespace platform::hudmarkers
