#pragma once
// The machine gun: while the shoot button is held it fires hit-scan shots through its firer at
// its interval, one unit of its bar per shot. An empty bar disables the shoot button until the
// bar has refilled; firing then needs a new press.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_singleton.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace game {

class raycastfire;

class minigun : public engine::Behaviour {
public:
  static constexpr float kRefillPerFrame = 0.3f;  // [bar units per frame]
  static constexpr float kSpreadGrowthPerFrame = 0.0005f;
  static constexpr float kMuzzleFlashTime = 0.05f;  // [s] first half of the shot interval
  static constexpr float kShakeMult = 0.5f;

  static minigun* instance() { return _instance.Get(); }

  void Awake() override { _instance.Claim(this); }
  // Putting the gun away ends its shot gate's routine, which would leave the gate closed for
  // good; the gun comes back ready to shoot, with a new one.
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void VisitFields(engine::FieldVisitor& v) override;

  bool canfiremachine = true;  // the shot-interval gate
  float minigunwait = 0.05f;   // [s] second half of the interval between shots
  engine::Vec3 MiniGunposition{0.0f};
  engine::Vec3 Zoomposition{0.0f};
  bool isZoom = false;  // selects the zoomed pose; nothing sets it yet
  engine::Ref<engine::Camera> VirtualCam;
  int MiniGunCameraFieldView = 0;  // orthographic size of VirtualCam in the normal pose
  int ZoomCameraFieldView = 0;     // and in the zoomed pose
  float inaccuracy = 0.02f;        // spread at the start of a burst
  float inaccuracyLimit = 0.02f;   // its ceiling while the burst lasts
  int ammo = 200;
  int currentammo = 20;
  int clipSize = 20;                       // currentammo when the gun starts
  engine::Ref<engine::GameObject> muzzle;  // the muzzle flash, shown only while firing
  bool canfire = false;                    // set while the shoot button is held
  bool canreload = true;
  bool isreloading = false;
  engine::Ref<engine::GameObject> rayfirer;  // the object carrying the firer
  engine::Ref<raycastfire> weaponfirer;
  engine::Ref<engine::Button> shootButton;
  engine::Ref<engine::Slider> HeatUp;  // the ammunition bar
  float damage = 35.0f;                // per hit, copied into the firer
  engine::Ref<engine::GameObject> MachinegunGunobject;
  engine::Ref<engine::GameObject> airStrike_MiniGunRedLine;
  engine::Ref<engine::GameObject> airStrike_MinigunReload;

private:
  void fire();
  void reload();
  void SpinReloadIcon();
  // Opens the shot gate kMuzzleFlashTime + minigunwait after each shot closes it. One routine
  // for as long as the gun is out, rather than one per shot, so firing allocates nothing.
  engine::Routine ShotGate();
  engine::Routine Reloading();

  static inline engine::LookedUpWhenGone<minigun> _instance;
};

}  // namespace game
