#pragma once
// The settings of a pooled vehicle explosion effect. When the effect first starts it turns to
// myrotation; later activations from the pool leave it as it is.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace game {

class explosionForce : public engine::Behaviour {
public:
  void Start() override;

  // Deactivates the effect's object.
  void DeactivateObject();
  // Does nothing; kept as a named call for content.
  void Invoker() {}

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Vec3 myrotation{0.0f};  // Euler angles [degrees]
  float radius = 5.0f;            // radius, power, waitTime, damage, explodeSounds and myaudio:
  float power = 200.0f;           // the explosion's settings in the scene, read by no behaviour
  float waitTime = 5.0f;
  float damage = 150.0f;
  std::vector<std::string> explodeSounds;
  engine::Ref<engine::AudioSource> myaudio;
};

}  // namespace game
