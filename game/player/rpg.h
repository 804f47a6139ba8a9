#pragma once
// The missile launcher, as far as the shoot button and the weapon selector use it: the flag a
// press sets and the count of missiles the display shows. Its launches come with the missiles.
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace game {

class RPG : public engine::Behaviour {
public:
  void VisitFields(engine::FieldVisitor& v) override {
    engine::Visit(v, "canfire", canfire);
    engine::Visit(v, "currentammo", currentammo);
  }

  bool canfire = false;  // set by a shoot press; one press launches at most one missile
  int currentammo = 20;
};

}  // namespace game
