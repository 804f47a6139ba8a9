/*
 * Start claims the shared slot; when the claim fails, only this component is destroyed and its
 * game object stays.
 */
#include "game/player/drone_audio_controller.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

void DroneAudioController::Start() {
  if (!_instance.Claim(this)) gameObject().world().Destroy(*this);
}

void DroneAudioController::VisitFields(engine::FieldVisitor& v) { engine::Visit(v, "TankBlownSound", TankBlownSound); }

}  // namespace game
