// A traffic car: a navigation agent drives it from road point to road point; the car animates
// its wheels, steering and body height, brakes for what is ahead, honks when bumped and, hit
// hard, stands wrecked for TIME_TO_RESET_CAR seconds before it drives on.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/render/Renderer.h"
#include "game/interaction/Horn.h"
#include "game/population/TrafficCarWheel.h"
#include "game/population/TrafficRoadPoint.h"

namespace engine {
class Animator;
class RigidBody;
}  // namespace engine

namespace game {

class TrafficCar final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(TrafficCar)

  TrafficCar() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("updateDestinationDistance", &TrafficCar::updateDestinationDistance);
    v("chasis", &TrafficCar::chasis);
    v("maxSteerAngle", &TrafficCar::maxSteerAngle);
    v("maxCarSpeed", &TrafficCar::maxCarSpeed);
    v("rayWidth", &TrafficCar::rayWidth);
    v("noseDistance", &TrafficCar::noseDistance);
    v("rayHalfSpacing", &TrafficCar::rayHalfSpacing);
    v("collisionMask", &TrafficCar::collisionMask);
    v("correctPosition", &TrafficCar::correctPosition);
    v("roadMask", &TrafficCar::roadMask);
    v("soundConfig", &TrafficCar::soundConfig);
    v("hornClip", &TrafficCar::hornClip);
    v("logCollisions", &TrafficCar::logCollisions);
  }
  CITYDRIVE_COPY_BY_FIELDS(TrafficCar, engine::Component)

  static constexpr float UPDATE_TIME = 0.33333f;
  static constexpr float IMPULSE_TO_HORN = 500;
  static constexpr float IMPULSE_TO_DESTROY = 4000;
  static constexpr float TIME_TO_RESET_CAR = 20;
  // The car comes to a full stop this far before what it brakes for.
  static constexpr float STOP_GAP = 1.5f;
  // Within this distance of the camera the car looks ahead even when it is out of view.
  static constexpr float LOOK_AHEAD_NEAR_CAMERA = 30;
  // A top speed drawn at a spawn never goes below this.
  static constexpr float MIN_CAR_SPEED = 0.5f;
  // Another traffic car ahead is braked for when it heads this way within about 45 degrees.
  static constexpr float FOLLOW_DOT = 0.7f;

  struct SoundConfig {
    engine::Ref<engine::AudioSource> source;
    std::shared_ptr<engine::AudioClip> clip;
    float maxVolume = 1;
    float minVolume = 0.5f;
    float maxPitch = 1.2f;
    float minPitch = 0.7f;
  };

  float updateDestinationDistance = 1;
  engine::Ref<engine::SceneObject> chasis;
  float maxSteerAngle = 35;
  float maxCarSpeed = 3;
  float currentDotSpeed = 0;
  float rayWidth = 5;
  // Metres from the car's position to its front bumper: the stop gap is kept from there.
  float noseDistance = 0;
  // Besides the centre ray, one ray this far to each side, so an obstacle off the car's centre
  // line stops it too; 0 casts the centre ray alone.
  float rayHalfSpacing = 0;
  engine::LayerMask collisionMask;
  bool correctPosition = false;
  engine::LayerMask roadMask;
  SoundConfig soundConfig;
  std::shared_ptr<engine::AudioClip> hornClip;
  bool logCollisions = false;
  float steeringAngle = 0;
  float dot = 1;
  float stoppingSpeed = 0;
  float wheelRotation = 0;

  // The speed an obstacle `distance` ahead takes off: nothing at the end of the ray, all of
  // `maxSpeed` at `stopAt` and nearer.
  static float StoppingSpeedFor(float maxSpeed, float distance, float rayWidth, float stopAt);

  // Length of the agent's velocity over the top speed; 0 for a top speed at or below zero.
  float Speed() const;
  TrafficRoadPoint* CurrentRoadPoint() const { return currentRoadPoint_.Get(); }
  void SetCurrentRoadPoint(TrafficRoadPoint* point) { currentRoadPoint_ = point; }
  bool IsCarDestroyed() const { return destroyed_; }
  void SetIsCarDestroyed(bool destroyed) { destroyed_ = destroyed; }
  // The template's top speed, kept from when the car was made.
  float BaseMaxCarSpeed() const { return baseMaxCarSpeed_; }
  // A fresh top speed for a new spawn: the base plus a uniform amount in [-1, 1].
  void VaryTopSpeed();
  // Puts the car back into service.
  void Reset();
  // One look-ahead now.
  void LookAhead();
  void TakeNextRoadPoint();
  void OnHit(engine::SceneObject* other, float impulse);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnLateFrame() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Routine Route();
  engine::Routine Wreck();
  engine::Routine HornFor(float seconds, int count);
  bool ShouldLookAhead() const;
  // The nearest hit along one look-ahead ray that is not the car itself.
  std::optional<float> NearestAhead(engine::Vector3 origin) const;
  void SetAgentOn(bool on);
  void CorrectChassisHeight(float dt);
  void UpdateSound(float dt);

  engine::Ref<engine::NavMeshAgent> agent_;
  engine::Ref<engine::NavMeshObstacle> obstacle_;
  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::Renderer> renderer_;
  engine::Ref<Horn> horn_;
  engine::Ref<TrafficRoadPoint> currentRoadPoint_;
  std::vector<engine::Ref<TrafficCarWheel>> wheels_;
  engine::Vector3 chasisOriginPosition_;
  engine::Vector3 chasisPosition_;
  float baseMaxCarSpeed_ = 3;
  bool destroyed_ = false;
};

}  // namespace game
