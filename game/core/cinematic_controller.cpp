/*
 * Plays cutscenes by activating their objects, chosen by list index or by trigger state, and reads
 * a cutscene's length from its director. The index form is also callable by name through the
 * method table. Nothing here waits for a cutscene to end or deactivates its object.
 */
#include "game/core/cinematic_controller.h"

#include <string>

#include "engine/anim/playable_director.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"

namespace game {

float Cutscene::Duration() const {
  const engine::GameObject* object = cutscene.Get();
  const auto* director = object != nullptr ? object->GetComponent<engine::PlayableDirector>() : nullptr;
  if (director == nullptr) {
    // The two messages tell an empty or destroyed reference apart from an object without a
    // director.
    engine::Log::Error(object == nullptr ? std::string("Cutscene: no cutscene object; it lasts 0 s")
                                         : "Cutscene '" + object->name + "' has no PlayableDirector; it lasts 0 s");
    return 0.0f;
  }
  return director->duration;
}

void Cutscene::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "CinematicState", CinematicState);
  engine::Visit(v, "checkpoint", checkpoint);
  engine::Visit(v, "waittime", waittime);
  engine::Visit(v, "cutscene", cutscene);
}

void CinematicController::Cutscene(int i) {
  // Both ends are checked on the signed index, since -1 cast to size_t would become a huge
  // position.
  if (i < 0 || i >= static_cast<int>(Cutscenes.size())) {
    engine::Log::Error("CinematicController: no cutscene " + std::to_string(i) + " (the list holds " +
                       std::to_string(Cutscenes.size()) + ")");
    return;
  }
  if (engine::GameObject* object = Cutscenes[static_cast<size_t>(i)].cutscene.Get()) object->SetActive(true);
}

void CinematicController::Cutscene(TriggerState cs) {
  // Qualified with the namespace because inside this class plain Cutscene names the methods.
  for (const game::Cutscene& c : Cutscenes) {
    if (c.CinematicState != cs) continue;
    if (engine::GameObject* object = c.cutscene.Get()) object->SetActive(true);
  }
}

const engine::MethodTable* CinematicController::GetMethods() const {
  // Both names are overloaded, so the casts pick the int versions; without them the member
  // addresses would be ambiguous. The TriggerState versions can't be called by name.
  static const engine::MethodTable table = engine::MethodTable::Of<CinematicController>({
      {"Cutscene", static_cast<void (CinematicController::*)(int)>(&CinematicController::Cutscene)},
      {"PlayCutScene", static_cast<void (CinematicController::*)(int)>(&CinematicController::PlayCutScene)},
  });
  return &table;
}

void CinematicController::VisitFields(engine::FieldVisitor& v) { engine::Visit(v, "Cutscenes", Cutscenes); }

}  // namespace game
