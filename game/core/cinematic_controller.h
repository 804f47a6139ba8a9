#pragma once
// A level's cutscenes: objects holding a timeline director, played by activating them. The level
// controller plays the starting and ending ones and lets the player skip them.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"
#include "game/core/trigger_state.h"

namespace game {

struct Cutscene {
  TriggerState CinematicState = TriggerState::Start;
  int checkpoint = 0;
  float waittime = 0.0f;  // [s]
  // Holds the timeline director; its play length is the cutscene's duration.
  engine::Ref<engine::GameObject> cutscene;

  // The director's play length, or 0 (logged) when the object or its director is missing [s].
  float Duration() const;

  void VisitFields(engine::FieldVisitor& v);
};

class CinematicController : public engine::Behaviour {
public:
  static CinematicController* instance() { return _instance.Get(); }
  void Awake() override { _instance.Claim(this); }

  // Activates Cutscenes[i]'s object; an index outside the list is logged and plays nothing.
  void Cutscene(int i);
  void PlayCutScene(int CheckPoint) { Cutscene(CheckPoint); }
  // Activates the object of every cutscene in state `cs`, in list order.
  void Cutscene(TriggerState cs);
  void PlayCutScene(TriggerState state) { Cutscene(state); }

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  std::vector<game::Cutscene> Cutscenes;

private:
  static inline engine::LookedUpWhenGone<CinematicController> _instance;
};

}  // namespace game
