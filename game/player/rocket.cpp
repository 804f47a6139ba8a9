/*
 * Carries one missile from lock to impact by steering at a single point,
 * oneTapMissileLockPosition. Start takes the missile type from the selected weapon and runs
 * LockSearch, which may replace the rig with an enemy as the object to follow. FixedUpdate then
 * moves towards the point and refreshes it only while an enemy is locked. A collision ends the
 * flight with camera shake, a pooled explosion and Blast; running out of time ends it with none of
 * these.
 */
#include "game/player/rocket.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "game/core/game_controller.h"
#include "game/core/particles_in.h"
#include "game/core/pool_object.h"
#include "game/core/script_localization.h"
#include "game/player/airs_strike_weapons_controller.h"
#include "game/player/drone_camera_controller.h"
#include "game/player/drone_camera_effects.h"
#include "game/player/drone_camera_shaker.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/tween/tweener.h"

namespace game {

namespace {

constexpr engine::Vec3 kMarkerEndScale{4.3f, 4.3f, 0.1f};
constexpr float kMarkerTime = 1.0f;  // [s]
// Blast handles at most this many colliders; any beyond the buffer get no damage messages.
constexpr std::size_t kBlastRoom = 256;

bool IsEnemy(const engine::GameObject& object) {
  return object.tag() == ScriptLocalization::EnemyTag || object.tag() == ScriptLocalization::HitBoxTag;
}

// Without a controller the answer is MachineGun, so Start picks a one-tap missile and Blast
// returns before sending damage.
Weapons SelectedWeapon() {
  const AirsStrikeWeaponsController* weapons = AirsStrikeWeaponsController::Instance();
  return weapons != nullptr ? weapons->currentWeapon : Weapons::MachineGun;
}

}  // namespace

void rocket::Start() {
  MissileType = SelectedWeapon() == Weapons::HomingMissile ? Missiles::HomingMissile : Missiles::OneTapMissile;
  engine::GameObject* rig = gameObject().world().FindWithTag(ScriptLocalization::RootTag);
  root = rig;
  ObjectToFollow = rig;
  if (rig != nullptr) {
    if (const auto* camera = rig->GetComponent<DroneCameraController>()) LockInUiImage = camera->LockUITarget;
  }
  // Read before LockSearch, because PlayLockMarker resets the marker to this size ahead of scaling
  // it.
  if (const engine::GameObject* marker = LockInUiImage.Get())
    startingLockInUiImageSize = marker->transform().LocalScale();
  // Runs before the lock position is taken, so that the position is the enemy's if one was found.
  // Otherwise it is the rig's at this moment, and FixedUpdate does not refresh it because
  // isOneTapMissileLocked stays false.
  LockSearch();
  if (const engine::GameObject* target = ObjectToFollow.Get())
    oneTapMissileLockPosition = target->transform().Position();
}

// Judges only the single hit the box cast reports: if that is no enemy, or there is no main
// camera, the rig stays the object to follow.
void rocket::LockSearch() {
  const engine::Camera* main = engine::Camera::main();
  if (main == nullptr) return;
  const engine::Transform& view = main->transform();
  engine::RaycastHit hit;
  const bool found = engine::Physics::BoxCast(view.Position(), kLockBoxHalfExtents, view.Forward(), hit,
                                              view.Rotation(), range, static_cast<uint32_t>(mask));
  engine::GameObject* struck = found ? hit.gameObject() : nullptr;
  if (struck == nullptr || !IsEnemy(*struck)) return;
  // Has to come before the assignment below, which would make the two objects equal and keep the
  // marker hidden.
  if (!IsStartedFollowingTarget && ObjectToFollow.Get() != struck) PlayLockMarker(*struck);
  ObjectToFollow = struck;
  isOneTapMissileLocked = true;
}

void rocket::PlayLockMarker(const engine::GameObject& target) {
  engine::GameObject* marker = LockInUiImage.Get();
  platform::tween::Tweener* tweener = platform::tween::Tweener::Current();
  if (marker == nullptr || tweener == nullptr) return;
  IsStartedFollowingTarget = true;
  if (engine::Transform* holder = marker->transform().Parent()) holder->SetPosition(target.transform().Position());
  marker->SetActive(true);
  marker->transform().SetLocalScale(startingLockInUiImageSize);
  platform::tween::Scale(*tweener, marker->transform(), kMarkerEndScale, kMarkerTime)
      .SetEase(platform::tween::Ease::OutQuad);
  // The turn can outlast the missile, so the callback keeps references and tests each before use
  // instead of capturing this.
  const engine::Ref<rocket> self = this;
  tweener->RotateBy(marker->transform(), {0.0f, 0.0f, 360.0f}, kMarkerTime)
      .SetEase(platform::tween::Ease::OutQuad)
      .OnComplete([self, shown = LockInUiImage] {
        if (engine::GameObject* hidden = shown.Get()) hidden->SetActive(false);
        if (rocket* missile = self.Get()) missile->IsStartedFollowingTarget = false;
      });
}

void rocket::FixedUpdate() {
  if (GameController::gameStatus() == GameStatus::PAUSED) return;
  // lifeTime counts up to waitTime: with waitTime 8 and lifeTime 5 the missile flies for about 3
  // s. Equal values destroy it on the first step.
  if (waitTime > lifeTime) {
    lifeTime += engine::Time::fixedDeltaTime();
  } else {
    gameObject().world().Destroy(gameObject());
    return;
  }
  if (isOneTapMissileLocked) {
    if (const engine::GameObject* target = ObjectToFollow.Get())
      oneTapMissileLockPosition = target->transform().Position();
  }
  const engine::Vec3 p = transform().Position();
  const float drop = MissileType == Missiles::HomingMissile ? kHomingAimDrop : kOneTapAimDrop;
  // Each step covers a share of the way that remains, so the missile slows as it nears: from 100 m
  // it moves 3 m, then 3 % of 97 m, which is 2.91 m. Only x and z of this vector and y of the next
  // are used.
  xAndZLerp = p + (oneTapMissileLockPosition - p) * kHorizontalShare;
  heightLerp = p + (oneTapMissileLockPosition + engine::Vec3{0.0f, drop, 0.0f} - p) * kVerticalShare;
  transform().SetPosition({xAndZLerp.x, heightLerp.y, xAndZLerp.z});
}

void rocket::OnCollisionEnter(const engine::Collision& collision) {
  if (gameObject().IsDestroying()) return;  // one blast, even when several contacts arrive at once
  engine::Log::Info("--------- object hit name: " +
                    (collision.gameObject != nullptr ? collision.gameObject->name : std::string("none")));
  DroneCameraEffects::ShakeFromMainCamera(kShakeMult, engine::kForward);
  if (PoolObject* explosions = explosionPool.Get())
    explosions->GetPooledObject(transform().Position(), engine::kIdentity);
  Blast();
  gameObject().world().Destroy(gameObject());
  if (engine::GameObject* marker = LockInUiImage.Get()) marker->SetActive(false);
}

void rocket::Blast() {
  float radius = homingMissileRadius;
  if (MissileType == Missiles::OneTapMissile) {
    // The weapon is read at impact, not at launch, so switching away in flight leaves a one-tap
    // missile without damage, while a homing missile is unaffected.
    if (SelectedWeapon() != Weapons::OneTapMissile) return;
    radius = kOneTapBlastRadius;
  }
  std::array<engine::Collider*, kBlastRoom> inBlast{};
  const int count = engine::Physics::OverlapSphere(transform().Position(), radius, inBlast);
  engine::Collider* own = gameObject().GetComponent<engine::BoxCollider>();
  // Destruction is deferred, so a receiver that destroys what it is sent to leaves the list valid.
  for (engine::Collider* collider : std::span(inBlast.data(), static_cast<std::size_t>(count))) {
    // Judged per collider, so an enemy with two colliders in range gets the four messages twice.
    if (!IsEnemy(collider->gameObject())) continue;
    engine::GameObject& target = collider->gameObject();
    target.SendMessage(ScriptLocalization::Damage, engine::MessageArg(collider));
    target.SendMessage(ScriptLocalization::DamageFromRocket, engine::MessageArg(own));
    target.SendMessage(ScriptLocalization::DamageFromTank, engine::MessageArg(damage));
    target.SendMessage(ScriptLocalization::MainBody_Damaged, engine::MessageArg(damage));
  }
}

// Pauses the particles alone; the flight halts separately, while FixedUpdate sees PAUSED.
void rocket::StopRocket() { PauseParticlesIn(gameObject()); }

void rocket::ResumeRocket() { PlayParticlesIn(gameObject()); }

void rocket::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "speed", speed);
  engine::Visit(v, "waitTime", waitTime);
  engine::Visit(v, "lifeTime", lifeTime);
  engine::Visit(v, "range", range);
  engine::Visit(v, "homingMissileRadius", homingMissileRadius);
  engine::Visit(v, "damage", damage);
  engine::Visit(v, "mask", mask);
  engine::Visit(v, "explosionPool", explosionPool);
}

}  // namespace game
