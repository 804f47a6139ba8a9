/*
 * Fires hit-scan shots when a gun calls fire(), and in its own Update follows the crosshair and
 * watches for taps on rockets. The minigun sets inaccuracy, damage and currentmuzzle beforehand.
 * Each Shot casts one ray, keeps the result in the hit member, and from it places the tracer,
 * pushes the body, sends the damage messages and places the decal. TrackCrosshair stores the aimed
 * point in TargetRotate, which is offered to Ac130Rotator through a static function; shots do not
 * use it and go along the firer's own forward.
 */
#include "game/player/raycastfire.h"

#include <cstdint>
#include <string_view>

#include "engine/base/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_controller.h"
#include "game/core/in_game_controller.h"
#include "game/core/pool_object.h"
#include "game/core/script_localization.h"
#include "game/player/ac130_rotator.h"
#include "game/player/flare_defense.h"

namespace game {

namespace {

// Where a widget's pivot shows on the screen [px].
engine::Vec2 ScreenPointOf(const engine::GameObject& widget) {
  const engine::RectTransform* rect = widget.GetComponent<engine::RectTransform>();
  if (rect == nullptr) return engine::Vec2{0.0f};
  const engine::Vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  const engine::Rect r = rect->ScreenRect(screen);
  // A rect starting at (900, 500), sized 120 by 80, with pivot (0.5, 0.5) gives (960, 540).
  return r.min + r.Size() * rect->pivot;
}

}  // namespace

void raycastfire::Awake() {
  instance_.Claim(this);
  inGameController = InGameController::instance();
  Ac130Rotator::crosshairPoint = &raycastfire::CurrentTargetRotate;
}

std::optional<engine::Vec3> raycastfire::CurrentTargetRotate() {
  // Looked up at each call, so the caller gets an empty result, not an old point, when there is no
  // firer.
  if (const raycastfire* firer = _instance()) return firer->TargetRotate;
  return std::nullopt;
}

void raycastfire::fire() {
  for (int n = 0; n < projectilecount; ++n) Shot();
}

void raycastfire::Shot() {
  engine::Transform& self = transform();
  engine::Random& random = engine::Random::Global();
  // The two offsets are independent, so the spread is a square: 0.02 allows about 1.1 degrees on
  // each axis and 1.6 at a corner. The sum is not normalised; at that spread its length stays
  // within about 0.04% of 1.
  const engine::Vec3 direction = self.Forward() + self.Up() * random.Range(-inaccuracy, inaccuracy) +
                                 self.Right() * random.Range(-inaccuracy, inaccuracy);
  if (!engine::Physics::Raycast(self.Position(), direction, hit, range, static_cast<uint32_t>(mask))) return;

  if (PoolObject* tracers = tracerPool.Get()) {
    if (engine::GameObject* tracer = tracers->GetPooledObject(self.Position(), self.Rotation())) {
      if (auto* line = tracer->GetComponent<engine::LineRenderer>()) {
        const engine::GameObject* start = currentmuzzle.Get();
        line->SetPosition(0, start != nullptr ? start->transform().Position() : self.Position());
        line->SetPosition(1, hit.point);
      }
    }
  }
  if (hit.rigidbody != nullptr) hit.rigidbody->AddForceAtPosition(direction * force, hit.point);

  // "Damage" goes to the collider's own object: a soldier's hit box keeps its ragdoll body
  // switched off until death, so the body that moves it is the soldier's, not the box's.
  hit.collider->gameObject().SendMessage(ScriptLocalization::Damage, engine::MessageArg(hit.collider));
  engine::GameObject* struck = hit.gameObject();
  // These two carry the damage number and climb to the parents; the message above carries the
  // collider and goes to one object.
  struck->SendMessageUpwards(ScriptLocalization::DamageFromTank, engine::MessageArg(damage));
  struck->SendMessageUpwards(ScriptLocalization::MainBody_Damaged, engine::MessageArg(damage));

  // A pooled decal stays with its pool rather than going to the struck object: the soldier it
  // would ride on is destroyed after its death, and the copy with it.
  if (PoolObject* impacts = impactPool.Get()) {
    engine::Quat facing = engine::FromToRotation(engine::kUp, hit.normal);
    // Multiplied on the right, the random turn is about the decal's own up axis, which already
    // lies along the normal, so the decal stays flat on the surface.
    facing = facing * engine::Euler({0.0f, static_cast<float>(random.Range(-90, 90)), 0.0f});
    impacts->GetPooledObject(hit.point, facing);
  }
}

void raycastfire::Update() {
  if (IsHalted(GameController::gameStatus())) return;
  TrackCrosshair();
  LaunchFlareAtTappedRocket();
}

void raycastfire::TrackCrosshair() {
  const InGameController* hud = inGameController.Get();
  const engine::Camera* camera = engine::Camera::main();
  if (hud == nullptr || camera == nullptr || hud->AirStrikeMachineMiddleCrossHair.empty()) return;
  // The last crosshair is the fallback. Of three with the second active, the loop picks the
  // second; with none active the third is used although hidden.
  const engine::GameObject* crosshair = hud->AirStrikeMachineMiddleCrossHair.back().Get();
  for (const auto& candidate : hud->AirStrikeMachineMiddleCrossHair) {
    if (candidate && candidate->activeSelf()) {
      crosshair = candidate.Get();
      break;
    }
  }
  if (crosshair == nullptr) return;
  currentShootPositionInViewPort = ScreenPointOf(*crosshair);
  const engine::Ray ray = camera->ScreenPointToRay(currentShootPositionInViewPort);
  engine::RaycastHit aim;
  // A miss leaves TargetRotate at the last point found, so it does not jump when the crosshair
  // passes over open sky.
  if (engine::Physics::Raycast(ray.origin, ray.direction, aim)) TargetRotate = aim.point;
}

void raycastfire::LaunchFlareAtTappedRocket() {
  if (!engine::Input::GetMouseButtonDown(0) && engine::Input::touchCount() == 0) return;
  const engine::Camera* camera = engine::Camera::main();
  engine::GameObject* flareTemplate = Flare.Get();
  const engine::GameObject* launchPoint = flairShootPosition.Get();
  if (camera == nullptr || flareTemplate == nullptr || launchPoint == nullptr) return;
  const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  engine::RaycastHit tapped;
  if (!engine::Physics::Raycast(ray.origin, ray.direction, tapped)) return;
  engine::GameObject* rocket = tapped.gameObject();
  // Matches a tag that merely contains the rocket tag, so longer variants of it count too.
  if (rocket->tag().find(ScriptLocalization::EnemyRocketTag) == std::string::npos) return;
  // The copy takes its rocket from the template.
  if (auto* flare = flareTemplate->GetComponent<FlareDefense>()) flare->target = rocket;
  // A template without FlareDefense is launched all the same, with no rocket given.
  engine::World::Current().Instantiate(*flareTemplate, launchPoint->transform().Position(), transform().Rotation(),
                                       &transform());
}

void raycastfire::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "force", force);
  engine::Visit(v, "damage", damage);
  engine::Visit(v, "range", range);
  engine::Visit(v, "projectilecount", projectilecount);
  engine::Visit(v, "inaccuracy", inaccuracy);
  engine::Visit(v, "mask", mask);
  engine::Visit(v, "tracerPool", tracerPool);
  engine::Visit(v, "currentmuzzle", currentmuzzle);
  engine::Visit(v, "impactPool", impactPool);
  engine::Visit(v, "Flare", Flare);
  engine::Visit(v, "flairShootPosition", flairShootPosition);
  engine::Visit(v, "TargetRotate", TargetRotate);
}

}  // namespace game
