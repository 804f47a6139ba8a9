#pragma once
// A drone HUD of about 60 widgets laid out for 1920 x 1080, built in code: crosshair and lock
// brackets in the centre, the compass strip top centre, health and kills top left, thermal and
// pause top right, the weapon selector with ammunition bars, reload ring, heat bar and shoot button
// bottom right, a zoom slider bottom left, enemy markers on screen and at the edges. The interface
// tests and the benchmark draw it.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

struct HudCanvas {
  engine::GameObject* canvas = nullptr;
  engine::Button* shoot = nullptr;
  engine::Button* weapons[3] = {};
  int widgets = 0;  // objects below the canvas
};

HudCanvas BuildHudCanvas(engine::World& world);
