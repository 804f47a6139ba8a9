#pragma once
// The soldier's sound hooks. The soldier's shots, reloads and hits make no sound through them:
// the effects they show carry their own audio sources.
#include <string>

#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace game {

class SoundSfxBehaviour {
public:
  void PlayShootSfx() {}
  void PlayReloadSfx() {}
  void PlayBodyHitSFX(int /*indexofvariation*/) {}

  void VisitFields(engine::FieldVisitor& v) {
    engine::Visit(v, "_transform", _transform);
    engine::Visit(v, "shoot", shoot);
    engine::Visit(v, "reload", reload);
  }

  engine::Ref<engine::GameObject> _transform;
  std::string shoot;  // clip asset names
  std::string reload;
};

}  // namespace game
