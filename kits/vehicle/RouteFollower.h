// The kit's computer driver, on a car's root beside its controller. It heads for route point
// targetIndex (in chase mode, for the chase target); within the route's pass distance of it, the
// index and the passed count grow, and past the last point the index wraps to 0 and the lap
// count grows. Driving, it plans its way there over the navigation mesh with its own agent (a
// child "FollowerAgent" that only plans and follows the car), keeping to the areas of
// navAreaMask, and steers for the path's next corner; off the mesh it heads straight there. With
// drive on it steers, accelerates and brakes the car (marked AI-controlled), with drive off it only
// counts. Side, wide and tight feeler rays push it away from obstacles. It never writes the
// handbrake: while something else holds it (a race grid), it gives no gas and does not count the
// hold as being stuck.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/RouteContainer.h"

namespace kits {

enum class FollowMode { FOLLOW_ROUTE = 0, CHASE = 1 };
enum class PathStatus { COMPLETE, PARTIAL, INVALID };

class RouteFollower final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(RouteFollower)

  // Steering follows the command at this many full locks per second when smoothed.
  static constexpr float STEER_RATE = 3;
  // A car below this speed (km/h) with gas on for STUCK_SECONDS backs up for BACK_UP_SECONDS.
  static constexpr float STUCK_SPEED_KMH = 3;
  static constexpr float STUCK_SECONDS = 2.5f;
  static constexpr float BACK_UP_SECONDS = 1.5f;
  // A path corner nearer than this (metres) is taken as reached: the car steers for the next.
  static constexpr float CORNER_REACHED = 6;
  // A chase target that moved this far (metres) is planned to again.
  static constexpr float REPLAN_DISTANCE = 2;

  // The car's follower: the one it has, else a new one.
  static RouteFollower& AddTo(engine::SceneObject& car);

  engine::Ref<RouteContainer> route;  // when null, the first route in the scene is taken
  int targetIndex = 0;
  int passedPoints = 0;
  int lap = 0;
  bool drive = true;
  FollowMode mode = FollowMode::FOLLOW_ROUTE;
  engine::Ref<engine::SceneObject> chaseTarget;

  float sideRayLength = 2;    // lateral feelers
  float wideRayLength = 6;    // diagonal feelers
  float tightRayLength = 15;  // the forward feeler
  engine::LayerMask obstacleLayers = engine::LayerMask::Everything();
  bool smoothedSteering = true;
  // Navigation areas (bit i = area i) the path may cross; all by default.
  int navAreaMask = -1;
  // Gas eases off in turns down to this share.
  float gasInTurn = 0.5f;
  // Above this speed (km/h) a turn sharper than 35 degrees brakes.
  float turnBrakeSpeedKmh = 45;

  CarController* Car() const { return car_.Get(); }
  // The point or target driven to now.
  engine::Vector3 Destination() const;
  // Of the planned path; without one, COMPLETE while there is a destination.
  PathStatus GetPathStatus() const;
  // Metres along the planned path, else in a straight line, to the destination; 0 without one.
  float RemainingDistance() const;
  // Where the car steers for now: the path's next corner beyond CORNER_REACHED, else the
  // destination.
  engine::Vector3 SteeringPoint() const;
  // The planning agent; null until the follower first drives.
  engine::NavMeshAgent* Agent() const { return agent_.Get(); }
  // Steering the feelers add now, positive to the right.
  float ObstacleSteer() const { return obstacleSteer_; }

 protected:
  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  bool HasDestination() const;
  bool HasPath() const;
  void Plan();
  void Count();
  void Steer(CarController& car, float dt);
  float Feel(CarController& car, float& ahead);

  engine::Ref<CarController> car_;
  engine::Ref<engine::NavMeshAgent> agent_;
  engine::Vector3 planned_;
  bool hasPlan_ = false;
  float steer_ = 0;
  float obstacleSteer_ = 0;
  float stuckSeconds_ = 0;
  float backUpSeconds_ = 0;
};

}  // namespace kits
