#pragma once
// The hit-scan firer: each shot is a ray along the firer's forward with a random spread; a hit
// gets a tracer, a push, the damage messages and a decal, a miss gets nothing. Each frame it also
// finds the world point under the active crosshair and launches a flare at an enemy rocket the
// player taps.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_singleton.h"
#include "engine/physics/raycast_hit.h"

namespace game {

class InGameController;
class PoolObject;

class raycastfire : public engine::Behaviour {
public:
  static raycastfire* _instance() { return instance_.Get(); }

  void Awake() override;
  void Update() override;

  // `projectilecount` shots.
  void fire();
  // The registered firer's TargetRotate, or none without a firer (the gunship orbits it).
  static std::optional<engine::Vec3> CurrentTargetRotate();

  void VisitFields(engine::FieldVisitor& v) override;

  float force = 500.0f;  // [N] push on a struck rigid body
  float damage = 50.0f;  // per hit, the gun's value once it starts
  float range = 100.0f;  // [m]
  int projectilecount = 1;
  float inaccuracy = 0.1f;  // spread of each direction component
  int mask = -1;            // layers a shot can hit, one bit per layer (-1: all)
  // The tracers (two-point lines) and the impact decals come from pools the firer owns, so a
  // shot makes no objects; an unset pool leaves that effect out.
  engine::Ref<PoolObject> tracerPool;
  engine::Ref<engine::GameObject> currentmuzzle;  // where the tracer starts; set by the gun
  engine::Ref<PoolObject> impactPool;
  engine::Ref<engine::GameObject> Flare;  // template
  engine::Ref<engine::GameObject> flairShootPosition;
  engine::Vec3 TargetRotate{0.0f};                    // world point under the active crosshair
  engine::Vec2 currentShootPositionInViewPort{0.0f};  // screen point of the active crosshair [px]
  engine::RaycastHit hit;
  engine::Ref<InGameController> inGameController;

private:
  void Shot();
  void TrackCrosshair();
  void LaunchFlareAtTappedRocket();

  static inline engine::LookedUpWhenGone<raycastfire> instance_;
};

}  // namespace game
