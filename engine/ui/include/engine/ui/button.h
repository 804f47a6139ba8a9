/*
 * Adds to a selectable control three lists of content-bound listeners, one for each pointer event
 * it overrides, and visits them after the base fields.
 */
#pragma once
// A push button: listeners for its click, press and release.
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_listener.h"

namespace engine {

class Button : public Selectable {
public:
  // Called in list order; one that fails is logged and the rest still run.
  std::vector<UiListener> onClick;
  std::vector<UiListener> onPointerDown;
  std::vector<UiListener> onPointerUp;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerClick(const PointerEvent& event) override;

  void VisitFields(FieldVisitor& v) override {
    Selectable::VisitFields(v);
    Visit(v, "onClick", onClick);
    Visit(v, "onPointerDown", onPointerDown);
    Visit(v, "onPointerUp", onPointerUp);
  }
};

}  // namespace engine
