/*
 * Groups the references that make up one control layout, so code can switch layouts by taking its
 * elements from another mapping instead of searching the scene. The struct has no logic of its
 * own: it holds references and lists, and VisitFields presents each of them to a field visitor
 * under a fixed name. The elements fall into the gun's, the Griffin's and the homing missile's
 * parts, plus the compass strip and the fire button pictures.
 */
#pragma once
// The heads-up display set of one control type, held by InputController: the weapons, the
// launcher and the drone camera take their display elements from it. "Transform" elements are
// the objects whose transforms are moved.
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/slider.h"
#include "game/core/modes.h"

namespace game {

// A new mapping starts with empty references and empty lists, so code that takes an element from
// it has to allow for one that was not filled in.
struct ControlModeMapping {
  engine::Ref<engine::GameObject> rootGO;
  // Sniper is only the starting value; a visitor can write another type over it.
  ControlType _ControlType = ControlType::Sniper;
  engine::Ref<engine::Button> AirStrikeMachineShootButton;
  engine::Ref<engine::Slider> AirStrikeMachineHeatUpSlider;
  engine::Ref<engine::GameObject> AirStrike_MiniGunScope;
  engine::Ref<engine::GameObject> AirStrike_MiniGunRedLine;
  engine::Ref<engine::GameObject> AirStrike_GriffinScope;
  engine::Ref<engine::GameObject> AirStrike_GriffinBlueBox;  // transform
  engine::Ref<engine::GameObject> AirStrike_HomingScope;
  engine::Ref<engine::GameObject> AirStrike_HomingLocked;
  engine::Ref<engine::GameObject> AirStrike_HomingLocking;
  engine::Ref<engine::GameObject> AirStrike_HomingLockingTriangles;  // transform
  engine::Ref<engine::GameObject> AirStrike_HomingLockedTriangles;   // transform
  engine::Ref<engine::GameObject> AirStrike_HomingReload;
  engine::Ref<engine::GameObject> AirStrike_GriffinReload;
  engine::Ref<engine::GameObject> AirStrike_MinigunReload;
  // A raw image because the strip scrolls by shifting its uvRect, which moves the picture inside a
  // frame that stays put.
  engine::Ref<engine::RawImage> AirStrike_NumbersCompass;
  engine::Ref<engine::Slider> Air_Strike_heatUpSliderOneTapMissile;
  engine::Ref<engine::Slider> Air_Strike_heatUpSliderHomingMissile;
  // The struct sets no length for these lists, so check an index against the size before using it.
  std::vector<engine::Ref<engine::GameObject>> AirStrikeMachineFireBtn1Images;
  std::vector<engine::Ref<engine::GameObject>> AirStrikeMachineFireBtn2Images;

  // The visitor knows a field by the string, not by the member. A member can be renamed freely,
  // but its string has to keep its exact spelling, including the mixed AirStrike and Air_Strike
  // forms, to match content that uses it. A new member needs its own line here, or visitors pass
  // it by.
  void VisitFields(engine::FieldVisitor& v) {
    engine::Visit(v, "rootGO", rootGO);
    engine::Visit(v, "_ControlType", _ControlType);
    engine::Visit(v, "AirStrikeMachineShootButton", AirStrikeMachineShootButton);
    engine::Visit(v, "AirStrikeMachineHeatUpSlider", AirStrikeMachineHeatUpSlider);
    engine::Visit(v, "AirStrike_MiniGunScope", AirStrike_MiniGunScope);
    engine::Visit(v, "AirStrike_MiniGunRedLine", AirStrike_MiniGunRedLine);
    engine::Visit(v, "AirStrike_GriffinScope", AirStrike_GriffinScope);
    engine::Visit(v, "AirStrike_GriffinBlueBox", AirStrike_GriffinBlueBox);
    engine::Visit(v, "AirStrike_HomingScope", AirStrike_HomingScope);
    engine::Visit(v, "AirStrike_HomingLocked", AirStrike_HomingLocked);
    engine::Visit(v, "AirStrike_HomingLocking", AirStrike_HomingLocking);
    engine::Visit(v, "AirStrike_HomingLockingTriangles", AirStrike_HomingLockingTriangles);
    engine::Visit(v, "AirStrike_HomingLockedTriangles", AirStrike_HomingLockedTriangles);
    engine::Visit(v, "AirStrike_HomingReload", AirStrike_HomingReload);
    engine::Visit(v, "AirStrike_GriffinReload", AirStrike_GriffinReload);
    engine::Visit(v, "AirStrike_MinigunReload", AirStrike_MinigunReload);
    engine::Visit(v, "AirStrike_NumbersCompass", AirStrike_NumbersCompass);
    engine::Visit(v, "Air_Strike_heatUpSliderOneTapMissile", Air_Strike_heatUpSliderOneTapMissile);
    engine::Visit(v, "Air_Strike_heatUpSliderHomingMissile", Air_Strike_heatUpSliderHomingMissile);
    engine::Visit(v, "AirStrikeMachineFireBtn1Images", AirStrikeMachineFireBtn1Images);
    engine::Visit(v, "AirStrikeMachineFireBtn2Images", AirStrikeMachineFireBtn2Images);
  }
};

}  // namespace game
