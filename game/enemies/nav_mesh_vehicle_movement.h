#pragma once
// An enemy or friendly tank, truck or SUV driving its route of waypoints over the navigation
// mesh. A point that lies behind the vehicle is reached by a turn-about: the vehicle heads for
// turn points on a circle ahead and to the side until the point lies in front. The wheels spin
// with the speed; a patrolling vehicle loops its route without braking, another halts for good at
// its last point. Its health and identity come from the level record; DroneEnemyDamage takes the
// hits and removes this component when the vehicle dies.
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

namespace platform::hudmarkers {
class MarkerElement;
}

namespace game {

class ControllerAdjustment;

class NavMeshVehicleMovement : public engine::Behaviour {
public:
  // The navigation agent type vehicles drive on: wider than a soldier, and climbing less.
  static constexpr std::string_view kAgentType = "Vehicle";
  // Registers kAgentType with the navigation agent types.
  static void RegisterAgentType();

  void OnEnable() override;
  void OnDisable() override;
  // Takes the controller adjustment, gives the agent the vehicle's speed and builds the route.
  void Start() override;
  // Steers the agent: the next point on arrival, the turn-about for a point behind, the wheels.
  void Update() override;

  // The route: the children of WayPoint_Pack in child order, when it has any.
  void setWayPoints();
  // Whether the agent has reached its current point; if so hands out the next one. Keeps the
  // body kinematic while it drives.
  bool HasArrived();
  // Sends the vehicle to the route point at `way` and moves `way` on (back to 0 when patrolling).
  void SetWaypoints();
  // Sends the agent to `pos` (or holds it back while a turn-about runs); a vehicle that does not
  // patrol and is already there stops for good.
  void SetTargetPos(engine::Vec3 pos);
  // Spins the wheels by the speed: left ones backward, right ones forward about their x axis.
  void RotateWheels();
  // The next turn point of a turn-about toward `destination`: on a circle of turnRadius to its
  // side, turnDegreeStepValue degrees round, snapped to the mesh within 2 m (else `destination`).
  engine::Vec3 FindTurnPoint(engine::Vec3 destination) const;
  // Degrees between the vehicle's nose and the way to `point`, measured flat.
  double DegreesOffNose(engine::Vec3 point) const;
  void OnPause();
  void OnResume();

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  int EnemyID = 0;         // from the level record; reported when the vehicle is destroyed
  int Health = 0;          // from the level record; lowered by missile hits
  bool Countable = false;  // from the level record; reported when destroyed
  engine::Ref<platform::hudmarkers::MarkerElement> markerElement;
  engine::Ref<engine::Rigidbody> rig;  // the body; kinematic while driving
  std::vector<engine::Ref<engine::GameObject>> WheelsLeft;
  std::vector<engine::Ref<engine::GameObject>> WheelsRight;
  bool overrideMovementCtrl = true;                        // the component steers the agent
  bool isTurnRound = false;                                // a turn-about runs
  bool hasSetTurnRoundDes = false;                         // its first turn point is set
  float turnRadius = 4.0f;                                 // [m] of the turn circle
  int turnDegreeStepValue = 120;                           // [deg] of the turn point on that circle
  int turnAngleThreshold = 90;                             // [deg] off the nose beyond which a point is behind
  float speed = 0.0f;                                      // [m/s] of the agent; also the wheel spin cap [deg/frame]
  engine::Ref<engine::GameObject> WayPoint_Pack;           // its children are the route
  std::vector<engine::Ref<engine::GameObject>> wayPoints;  // the route, in order
  bool isPatrolling = false;                               // loops the route and never stops
  bool IsFriendlyAI = false;                               // from the level record
  engine::Ref<ControllerAdjustment> _controllerAdjustment;
  engine::Vec3 realDest{0.0f};  // the destination held back during a turn-about
  engine::Vec3 d1{0.0f};        // the current turn point
  int way = 0;                  // index of the next route point
  float tyreSpeed = 0.0f;       // [deg/frame] of the wheels
};

}  // namespace game
