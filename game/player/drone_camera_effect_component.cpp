/*
 * Offsets an object from its rest position while a shake runs. Start records the rest position,
 * and each Update builds the new position from that record, not from the last frame's result, so
 * offsets don't accumulate.
 */
#include "game/player/drone_camera_effect_component.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "game/player/drone_camera_effects.h"
#include "game/player/drone_camera_shaker.h"

namespace game {

void DroneCameraEffectComponent::Start() {
  const engine::Transform& self = transform();
  positionTmp = self.Parent() != nullptr ? self.LocalPosition() : self.Position();
}

void DroneCameraEffectComponent::Update() {
  const DroneCameraShaker* shaker = DroneCameraEffects::Shaker.Get();
  // A MaxDistance of 0 would divide by zero below.
  if (shaker == nullptr || MaxDistance <= 0.0f) return;
  engine::Transform& self = transform();
  const float distance = engine::Distance(self.Position(), shaker->PositionShaker);
  // With MaxDistance 100, a distance of 25 and ShakeMult 0.1, k is 75 / 100 * 0.1 = 0.075.
  const float k = engine::Clamp(MaxDistance - distance, 0.0f, MaxDistance) / MaxDistance * shaker->ShakeMult;
  const engine::Vec3 position = positionTmp + shaker->ShakeMagnitude * k;
  if (self.Parent() != nullptr) {
    self.SetLocalPosition(position);
  } else {
    self.SetPosition(position);
  }
}

void DroneCameraEffectComponent::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "MaxDistance", MaxDistance);
  engine::Visit(v, "positionTmp", positionTmp);
}

}  // namespace game
