#pragma once
// The drone rig (tagged "Root"): a drag slides it over the ground, opposite to the finger, easing
// a tenth of the way to the drag target each frame; the compass strip scrolls with the drag, and
// the player's object trails the camera. The rig stays within ClampCamera of where it started.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_singleton.h"
#include "engine/render/camera.h"
#include "engine/ui/raw_image.h"

namespace game {

class InGameController;

class DroneCameraController : public engine::Behaviour {
public:
  static DroneCameraController* instance() { return _instance.Peek(); }
  // Where the compass strip comes from when the rig starts: the strip of the input controller's
  // current control-mode mapping, or nullptr to keep InGameNumbersCompass as the scene set it.
  static inline std::function<engine::RawImage*()> compassFromMapping;

  void Awake() override { _instance.Claim(this); }
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void FixedUpdate() override;

  // The clamp radius of the current wave [m]; raised by the level controller as a wave spawns.
  void SetDroneSettings(float ClampRadius) { ClampCamera = ClampRadius; }
  // Moves the drag target by dir * offset and eases tempPosition a tenth of the way to it.
  void NormalizedMove(engine::Vec3 dir, float offset);
  // Scrolls the compass strip with the vertical drag, within +-0.3.
  void UpdateCompassBar();

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Vec3 originalPosition{0.0f};  // the drag target
  engine::Vec3 tempPosition{0.0f};      // the eased position on the way to it
  engine::Vec3 startingPosition{0.0f};  // where the rig started
  float sensitivity = 100.0f;           // touch drag per screen height
  float ClampCamera = 40.0f;            // [m] how far from startingPosition the rig may go
  engine::Ref<engine::GameObject> LockUITarget;
  float FollowCamSpeed = 1.0f;  // the player object's follow rate [1/s]
  engine::Ref<engine::GameObject> playerObjPos;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::RawImage> InGameNumbersCompass;
  engine::Ref<InGameController> inGameController;
  int mask = 0;  // mask, range, x and y: the settings of a box search nothing performs
  float range = 100.0f;
  float x = 12.0f;
  float y = 12.0f;

private:
  engine::Routine Drag();
  void DragStep();
  // The drag amounts of this frame, halved when small: x across, y along the rig.
  static engine::Vec2 DragAmount(float sensitivity);
  // tempPosition = a tenth of the way from the rig's position to the drag target.
  void EaseTowardsTarget();
  // `point` moved horizontally back within ClampCamera of startingPosition.
  engine::Vec3 Clamped(engine::Vec3 point) const;

  static inline engine::LastOneWins<DroneCameraController> _instance;
};

}  // namespace game
