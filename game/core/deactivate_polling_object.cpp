/*
 * Each enable schedules a delayed call by name, and that call switches the object off, so enabling
 * it again starts a new delay.
 */
#include "game/core/deactivate_polling_object.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"

namespace game {

void DeactivatePollingObject::OnEnable() { Invoke("Deactivator", Deactive_Time); }

void DeactivatePollingObject::Deactivator() { gameObject().SetActive(false); }

const engine::MethodTable* DeactivatePollingObject::GetMethods() const {
  // The name passed to Invoke in OnEnable has to match this entry.
  static const engine::MethodTable table =
      engine::MethodTable::Of<DeactivatePollingObject>({{"Deactivator", &DeactivatePollingObject::Deactivator}});
  return &table;
}

void DeactivatePollingObject::VisitFields(engine::FieldVisitor& v) { engine::Visit(v, "Deactive_Time", Deactive_Time); }

}  // namespace game
