#pragma once
// An on/off switch; a click flips it. The graphic, when given, shows while it is on.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_listener.h"

namespace engine {

class Toggle : public Selectable {
public:
  Ref<Graphic> graphic;                    // the check mark; optional
  std::vector<UiListener> onValueChanged;  // the event value is the new state (bool)

  bool isOn() const { return isOn_; }
  // Listeners hear of a change.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEvent& event) override;

  void Awake() override;
  void VisitFields(FieldVisitor& v) override {
    Selectable::VisitFields(v);
    Visit(v, "isOn", isOn_);
    Visit(v, "graphic", graphic);
    Visit(v, "onValueChanged", onValueChanged);
  }

private:
  void Set(bool on, bool notify);

  bool isOn_ = true;
};

}  // namespace engine
