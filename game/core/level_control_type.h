#pragma once
// The control type a control-type scene stands for: set for the whole level as the scene loads,
// so the level's units run under its rules whether it was entered from the menu or a switcher.
#include "engine/core/component.h"
#include "game/core/modes.h"

namespace game {

class LevelControlType : public engine::Behaviour {
public:
  // Writes controlType to ApplicationController::SelectedControlType.
  void Awake() override;

  void VisitFields(engine::FieldVisitor& v) override;

  ControlType controlType = ControlType::Sniper;
};

}  // namespace game
