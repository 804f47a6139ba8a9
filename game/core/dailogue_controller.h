#pragma once
// A level's dialogue lines as authored objects; they carry no behaviour of their own.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "game/core/trigger_state.h"

namespace game {

struct Dailogue {
  TriggerState DailogueState = TriggerState::Start;
  int checkpoint = 0;
  float waittime = 0.0f;  // [s]
  engine::Ref<engine::GameObject> dailogue;

  void VisitFields(engine::FieldVisitor& v) {
    engine::Visit(v, "DailogueState", DailogueState);
    engine::Visit(v, "checkpoint", checkpoint);
    engine::Visit(v, "waittime", waittime);
    engine::Visit(v, "dailogue", dailogue);
  }
};

class DailogueController : public engine::Behaviour {
public:
  void VisitFields(engine::FieldVisitor& v) override { engine::Visit(v, "Dailogues", Dailogues); }

  std::vector<Dailogue> Dailogues;
};

}  // namespace game
