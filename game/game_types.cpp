/*
 * Tells the engine which component and asset types the game is made of, in one function that fills
 * two registries. The engine and platform modules add their own types through their Register
 * functions, and the game's classes follow one by one. Along the way it also sets up two things
 * outside both registries: the tank kit's camera callback and the vehicles' navigation agent type.
 */
#include "game/game_types.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "game/ads/fire_base_controller.h"
#include "game/ads/interstitial_counter_ad.h"
#include "game/core/application_controller.h"
#include "game/core/cinematic_controller.h"
#include "game/core/controller_adjustment.h"
#include "game/core/custom_game_controller.h"
#include "game/core/dailogue_controller.h"
#include "game/core/data_controller.h"
#include "game/core/deactivate_polling_object.h"
#include "game/core/enemy_manager.h"
#include "game/core/game_controller.h"
#include "game/core/game_over_controller.h"
#include "game/core/game_win_controller.h"
#include "game/core/gameplay_controller.h"
#include "game/core/gameplay_sound_controller.h"
#include "game/core/in_game_controller.h"
#include "game/core/level_control_type.h"
#include "game/core/level_controller.h"
#include "game/core/level_data.h"
#include "game/core/level_manager.h"
#include "game/core/level_markers.h"
#include "game/core/loading_controller.h"
#include "game/core/object_pooler_generic.h"
#include "game/core/pause_controller.h"
#include "game/core/pool_manager.h"
#include "game/core/pool_object.h"
#include "game/core/scene_mngmt_controller.h"
#include "game/core/scene_references.h"
#include "game/core/unit_data.h"
#include "game/enemies/drone_enemy_ai.h"
#include "game/enemies/drone_enemy_ai_manager.h"
#include "game/enemies/drone_enemy_damage.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_attack_ai.h"
#include "game/enemies/enemy_damage_script.h"
#include "game/enemies/enemy_materials_controller.h"
#include "game/enemies/movement_way_point.h"
#include "game/enemies/nav_mesh_vehicle_movement.h"
#include "game/enemies/rocket_from_enemy.h"
#include "game/player/ac130_rotator.h"
#include "game/player/airs_strike_weapons_controller.h"
#include "game/player/apply_drone_settings.h"
#include "game/player/camera_controller.h"
#include "game/player/camera_rotation.h"
#include "game/player/custom_damage.h"
#include "game/player/drone_audio_controller.h"
#include "game/player/drone_camera_controller.h"
#include "game/player/drone_camera_effect_component.h"
#include "game/player/drone_camera_shaker.h"
#include "game/player/drone_flir_effect.h"
#include "game/player/explosion_force.h"
#include "game/player/flare_defense.h"
#include "game/player/flir_effect_controller.h"
#include "game/player/get_damage.h"
#include "game/player/health_bar.h"
#include "game/player/heat_up_slider.h"
#include "game/player/incoming_rocket_warning.h"
#include "game/player/increase_particle_size.h"
#include "game/player/input_controller.h"
#include "game/player/look_at_camera.h"
#include "game/player/minigun.h"
#include "game/player/player_health.h"
#include "game/player/raycastfire.h"
#include "game/player/render_particles_effect.h"
#include "game/player/rocket.h"
#include "game/player/rpg.h"
#include "game/player/shoot_button.h"
#include "platform/hudmarkers/marker_element.h"
#include "platform/sensor/range_sensor.h"
#include "platform/tankkit/camera_point_manager.h"
#include "platform/tween/tween_animation.h"

namespace game {

// Components go into `registry` and data records into `assets`. A new class needs its header
// included above and its own line in the matching group.
void RegisterGameTypes(engine::TypeRegistry& registry, engine::AssetTypeRegistry& assets) {
  engine::RegisterUiTypes(registry);
  engine::RegisterPhysicsTypes(registry);
  engine::RegisterNavigationTypes(registry);
  // Takes both registries, as RegisterRenderTypes does further down; the other module calls get
  // only the component registry.
  engine::RegisterAnimationTypes(registry, assets);
  platform::RegisterSensorTypes(registry);
  platform::tween::RegisterTweenTypes(registry);
  platform::hudmarkers::RegisterMarkerTypes(registry);
  // The callback assigned after this call is a static member of CameraPointManager, so one
  // assignment serves every instance and repeating it changes nothing.
  platform::tankkit::RegisterTankKitTypes(registry);
  // The tank kit's call into the game when its gun view switches.
  platform::tankkit::CameraPointManager::gunCameraSwitched = &CustomGameController::GunCameraSwitched;
  engine::RegisterRenderTypes(registry, assets);
  engine::RegisterAudioTypes(registry);
  registry.Register<DataController>();
  registry.Register<ApplicationController>();
  registry.Register<GameController>();
  registry.Register<GameOverController>();
  registry.Register<GameWinController>();
  registry.Register<GameplayController>();
  registry.Register<CustomGameController>();
  registry.Register<PauseController>();
  registry.Register<InGameController>();
  registry.Register<LoadingController>();
  registry.Register<SceneMngmtController>();
  registry.Register<GameplaySoundController>();
  registry.Register<InterstitialCounterAd>();
  registry.Register<FireBaseController>();
  // Holds the level table, modesLevels, that CheckLevelTable goes through entry by entry under the
  // rule name "LevelManager".
  registry.Register<LevelManager>();
  registry.Register<SceneReferences>();
  // Its _LevelData refers to a LevelData asset, which is registered with `assets` at the end.
  // Records and placements are paired by chunk and index, so 5 records with 3 placements give only
  // 3 units to count.
  registry.Register<LevelController>();
  registry.Register<EnemyManager>();
  registry.Register<CinematicController>();
  registry.Register<DailogueController>();
  registry.Register<LevelControlType>();
  registry.Register<CheckPointManager>();
  registry.Register<CreatedAssets>();
  // A rifleman's tracers, impacts and muzzle flashes are each a reference to one of these, held in
  // ShootBehavior.
  registry.Register<PoolObject>();
  registry.Register<PoolManager>();
  registry.Register<ObjectPoolerGeneric>();
  registry.Register<DeactivatePollingObject>();
  // ShootBehavior has VisitFields too but no line here: it is a member of EnemyAI, and its fields
  // are addressed below the soldier's, as in /shootBehavior/MissileFromEnemy.
  registry.Register<EnemyAI>();
  registry.Register<EnemyDamageScript>();
  registry.Register<DroneEnemyAIManager>();
  registry.Register<EnemyMaterialsController>();
  registry.Register<NavMeshVehicleMovement>();
  registry.Register<MovementWayPoint>();
  // Works on the NavMeshVehicleMovement it names. A counted vehicle template needs one on itself
  // or on a child, or the content check reports that its wave could never be cleared.
  registry.Register<DroneEnemyDamage>();
  registry.Register<ControllerAdjustment>();
  // Not a component but an agent type. CheckAgentType reports any NavMeshAgent whose named type
  // NavAgentTypes does not know, so this has to run before content is validated.
  NavMeshVehicleMovement::RegisterAgentType();
  registry.Register<RocketFromEnemy>();
  registry.Register<EnemyAttackAI>();
  registry.Register<DroneEnemyAI>();
  registry.Register<DroneCameraController>();
  registry.Register<Ac130Rotator>();
  registry.Register<Apply_Drone_Settings>();
  registry.Register<DroneCameraShaker>();
  registry.Register<DroneCameraEffectComponent>();
  registry.Register<CameraRotation>();
  registry.Register<LookAtCamera>();
  registry.Register<CameraController>();
  registry.Register<DroneAudioController>();
  registry.Register<IncreaseParticleSize>();
  registry.Register<explosionForce>();
  registry.Register<DroneFlirEffect>();
  registry.Register<RenderParticlesEffect>();
  registry.Register<InputController>();
  registry.Register<HeatUpSlider>();
  registry.Register<FlirEffectController>();
  registry.Register<ShootButton>();
  registry.Register<AirsStrikeWeaponsController>();
  registry.Register<minigun>();
  registry.Register<raycastfire>();
  registry.Register<RPG>();
  // The content rule named "rocket" casts its component to this class, so the rule's name and the
  // class must be changed together; the same holds for the other names in kRules.
  registry.Register<rocket>();
  registry.Register<PlayerHealth>();
  registry.Register<GetDamage>();
  registry.Register<CustomDamage>();
  registry.Register<HealthBar>();
  registry.Register<FlareDefense>();
  registry.Register<IncomingRocketWarning>();

  // From here on the types are data assets, not components on an object. A LevelData holds chunks,
  // and each chunk a list of references to Enemies records. Such a reference may be empty:
  // CountedUnits skips those, along with records that are not Countable.
  assets.Register<LevelData>();
  assets.Register<Enemies>();
  assets.Register<DroneData>();
  assets.Register<TankData>();
  assets.Register<SniperData>();
  assets.Register<AAData>();
}

}  // namespace game
