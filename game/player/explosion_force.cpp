/*
 * Turns the effect's object to a set rotation at start and offers two methods for calls by name.
 */
#include "game/player/explosion_force.h"

#include "engine/base/log.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"

namespace game {

void explosionForce::Start() {
  // Overwrites whatever rotation the object was placed with.
  transform().SetEulerAngles(myrotation);
  engine::Log::Info("Tank Explosion Sound");
}

// The object is switched off, not destroyed, so it can be activated again.
void explosionForce::DeactivateObject() { gameObject().SetActive(false); }

const engine::MethodTable* explosionForce::GetMethods() const {
  // Calls find these methods by the strings, so renaming one breaks the content that uses it.
  static const engine::MethodTable table = engine::MethodTable::Of<explosionForce>({
      {"DeactivateObject", &explosionForce::DeactivateObject},
      {"Invoker", &explosionForce::Invoker},
  });
  return &table;
}

void explosionForce::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "myrotation", myrotation);
  engine::Visit(v, "radius", radius);
  engine::Visit(v, "power", power);
  engine::Visit(v, "waitTime", waitTime);
  engine::Visit(v, "damage", damage);
  engine::Visit(v, "explodeSounds", explodeSounds);
  engine::Visit(v, "myaudio", myaudio);
}

}  // namespace game
