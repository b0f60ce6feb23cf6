/*
 * Drives a car from road point to road point with a navigation agent. Enabling it starts the Route
 * routine, which looks ahead and checks the destination every UPDATE_TIME. Each late frame turns
 * the steering angle and the stoppingSpeed left by LookAhead into the agent's speed, then updates
 * wheels, chassis and sound. A strong enough collision ends the routines and lets the car slow
 * down until an obstacle replaces its agent; after TIME_TO_RESET_CAR, Reset sets it driving again.
 */
#include "game/population/TrafficCar.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/core/GlobalEvents.h"

namespace game {
namespace {

engine::AudioSource& AddSource(engine::SceneObject& car, const char* name, float minDistance) {
  engine::SceneObject& o = car.GetScene().CreateObject(name, &car.transform);
  auto& source = o.AddComponent<engine::AudioSource>();
  source.spatialBlend = 1;
  source.minDistance = minDistance;
  source.maxDistance = 40;
  source.playOnAwake = false;
  return source;
}

}  // namespace

float TrafficCar::StoppingSpeedFor(float maxSpeed, float distance, float rayWidth, float stopAt) {
  // A ray no longer than the stopping distance leaves no room for a ramp, and the divisor below
  // would be zero or negative, so whatever lies within the ray asks for a full stop.
  if (rayWidth <= stopAt) {
    return distance <= rayWidth ? maxSpeed : 0.0f;
  }
  // The speed to take off falls evenly from maxSpeed at stopAt to 0 at rayWidth: with maxSpeed 10,
  // rayWidth 12 and stopAt 4, a distance of 8 gives 10 * 4 / 8 = 5.
  return maxSpeed * std::clamp((rayWidth - distance) / (rayWidth - stopAt), 0.0f, 1.0f);
}

void TrafficCar::OnCreated() {
  agent_ = Owner().GetComponent<engine::NavMeshAgent>();
  obstacle_ = Owner().GetComponent<engine::NavMeshObstacle>();
  animator_ = Owner().GetComponentInChildren<engine::Animator>(true);
  if (soundConfig.source.Get() == nullptr) {
    soundConfig.source = &AddSource(Owner(), "Sound", 0.5f);
  }
  engine::AudioSource& engineSound = *soundConfig.source;
  engineSound.spatialBlend = 1;
  engineSound.clip = soundConfig.clip;
  // Silent at first; UpdateSound fades it towards its proper volume.
  engineSound.volume = 0;
  engineSound.pitch = 1;
  engineSound.loop = true;
  engine::AudioSource& hornSource = AddSource(Owner(), "Horn", 0.3f);
  hornSource.clip = hornClip;
  horn_ = &hornSource.Owner().AddComponent<Horn>();
  if (engine::SceneObject* body = chasis.Get()) {
    renderer_ = body->GetComponentInChildren<engine::Renderer>(true);
    chasisOriginPosition_ = body->transform.LocalPosition();
    chasisPosition_ = chasisOriginPosition_;
  }
  for (TrafficCarWheel* w : Owner().GetComponentsInChildren<TrafficCarWheel>(true)) {
    wheels_.emplace_back(w);
  }
  // Kept apart from maxCarSpeed so that repeated calls of VaryTopSpeed vary around the configured
  // speed and do not drift away from it.
  baseMaxCarSpeed_ = maxCarSpeed;
  if (engine::NavMeshAgent* a = agent_.Get()) {
    a->SetSpeed(maxCarSpeed);
  }
}

void TrafficCar::OnEnabled() {
  Reset();
}

void TrafficCar::OnDisabled() {
  if (engine::AudioSource* s = soundConfig.source.Get()) {
    s->Stop();
  }
  if (Horn* h = horn_.Get()) {
    h->Stop();
  }
  StopAllRoutines();
}

// No Route may be running when this is called, or two would drive the car side by side. Enabling
// follows the stop in OnDisabled, and OnHit ends all routines before it starts Wreck.
void TrafficCar::Reset() {
  destroyed_ = false;
  SetAgentOn(true);
  if (engine::AudioSource* s = soundConfig.source.Get(); s != nullptr && s->clip) {
    s->Play();
  }
  stoppingSpeed = 0;
  StartRoutine(Route());
}

void TrafficCar::VaryTopSpeed() {
  maxCarSpeed = std::max(MIN_CAR_SPEED, baseMaxCarSpeed_ + engine::Random::Range(-1.0f, 1.0f));
}

float TrafficCar::Speed() const {
  const engine::NavMeshAgent* a = agent_.Get();
  if (a == nullptr || maxCarSpeed <= 0) {
    return 0;
  }
  return a->Velocity().Length() / maxCarSpeed;
}

// The agent and the obstacle are switched in opposite directions, so that the car does not stand
// as an obstacle in the way of its own agent.
void TrafficCar::SetAgentOn(bool on) {
  if (engine::NavMeshAgent* a = agent_.Get()) {
    a->SetEnabled(on);
  }
  if (engine::NavMeshObstacle* o = obstacle_.Get()) {
    o->SetEnabled(!on);
  }
}

void TrafficCar::TakeNextRoadPoint() {
  engine::NavMeshAgent* a = agent_.Get();
  // Leaving before the road point advances keeps the car from skipping a point it could not drive
  // to.
  if (a == nullptr || !a->IsActiveAndEnabled() || !a->IsOnNavMesh()) {
    return;
  }
  if (TrafficRoadPoint* p = currentRoadPoint_.Get()) {
    currentRoadPoint_ = p->GetNextPoint();
  }
  TrafficRoadPoint* p = currentRoadPoint_.Get();
  // Without a road point the car's own position becomes the destination, so it stays where it is.
  a->SetDestination(p != nullptr ? p->OwnerTransform().Position() : OwnerTransform().Position());
}

engine::Routine TrafficCar::Route() {
  co_await engine::WaitFrame{};
  engine::NavMeshAgent* a = agent_.Get();
  if (a != nullptr && a->IsOnNavMesh()) {
    TakeNextRoadPoint();
  } else {
    // An agent off the mesh is switched off here and on again after the first wait. While it
    // remains off the mesh, the loop goes on looking ahead and checking.
    SetAgentOn(false);
  }
  while (true) {
    LookAhead();
    co_await engine::WaitSeconds{UPDATE_TIME};
    // Fetched again after each wait, as the agent may have gone in the meantime.
    a = agent_.Get();
    if (a == nullptr) {
      continue;
    }
    if (!a->Enabled()) {
      SetAgentOn(true);
    }
    if (!a->IsOnNavMesh()) {
      continue;
    }
    // Arrival is not the only reason to move on: a missing, stopped or stale path also advances
    // the car to the next point.
    if (a->RemainingDistance() <= updateDestinationDistance || !a->HasPath() || a->IsStopped() ||
        a->IsPathStale()) {
      TakeNextRoadPoint();
    }
  }
}

bool TrafficCar::ShouldLookAhead() const {
  if (const engine::Renderer* r = renderer_.Get(); r != nullptr && r->IsVisible()) {
    return true;
  }
  // Out of view but close by: traffic behind a stopped player must still brake.
  const engine::Camera* cam = engine::Camera::Main();
  return cam != nullptr &&
         (cam->OwnerTransform().Position() - OwnerTransform().Position()).SqrLength() <=
             LOOK_AHEAD_NEAR_CAMERA * LOOK_AHEAD_NEAR_CAMERA;
}

std::optional<float> TrafficCar::NearestAhead(engine::Vector3 origin) const {
  // The first hit that is not skipped is returned, which is the nearest one as long as RaycastAll
  // yields its hits in order of distance.
  for (const engine::RaycastHit& hit : engine::PhysicsWorld::Current().RaycastAll(
           origin, OwnerTransform().Forward(), rayWidth, collisionMask,
           engine::QueryTriggers::IGNORE, Owner().GetComponent<engine::RigidBody>())) {
    // Traffic coming across is the crowd's to steer round; braking for it as well would let two
    // cars at a junction wait for each other for ever. Only the car in front is followed.
    if (hit.rigidBody != nullptr) {
      // The dot product of the two forward directions is 1 for the same heading, 0 for a
      // right-angled crossing and -1 for oncoming traffic. A car below FOLLOW_DOT is passed over,
      // and the search continues with what lies behind it.
      if (const auto* other = hit.rigidBody->Owner().GetComponent<TrafficCar>();
          other != nullptr && engine::Vector3::Dot(other->OwnerTransform().Forward(),
                                                   OwnerTransform().Forward()) < FOLLOW_DOT) {
        continue;
      }
    }
    return hit.distance;
  }
  return std::nullopt;
}

void TrafficCar::LookAhead() {
  // Cleared first, so that an obstacle seen earlier no longer slows a car whose road is free or
  // which has stopped looking ahead.
  stoppingSpeed = 0;
  if (!ShouldLookAhead()) {
    return;
  }
  const engine::Transform& t = OwnerTransform();
  float lift = agent_.Get() != nullptr ? agent_->Height() / 2 : 0.75f;
  const engine::Vector3 centre = t.Position() + engine::Vector3{0, lift, 0};
  std::optional<float> nearest = NearestAhead(centre);
  // The side rays catch what the centre ray misses, and the shortest distance wins: 9 in the
  // centre and 6 on one side give 6. A spacing of 0 or less leaves the centre ray alone.
  if (rayHalfSpacing > 0) {
    for (float side : {-rayHalfSpacing, rayHalfSpacing}) {
      std::optional<float> d = NearestAhead(centre + t.Right() * side);
      if (d && (!nearest || *d < *nearest)) {
        nearest = d;
      }
    }
  }
  if (nearest) {
    // The rays start at the car's position and not at its nose, so the stopping distance has to
    // include noseDistance.
    stoppingSpeed = StoppingSpeedFor(maxCarSpeed, *nearest, rayWidth, noseDistance + STOP_GAP);
  }
}

void TrafficCar::OnLateFrame() {
  engine::NavMeshAgent* a = agent_.Get();
  if (a == nullptr) {
    return;
  }
  float dt = engine::Time::DeltaTime();
  const engine::Vector3 velocity = a->Velocity();
  currentDotSpeed = Speed();
  wheelRotation = std::fmod(wheelRotation + velocity.Length(), 360.0f);
  float angle = velocity.SqrLength() < 0.00001f * 0.00001f
                    ? 0.0f
                    : engine::Vector3::Angle(OwnerTransform().Right(), velocity.Normalized());
  // An angle of 90 to the right axis is straight ahead. A velocity at 100 degrees leans left and
  // gives 25, one at 80 gives -25, both before the clamp to maxSteerAngle.
  float target = std::clamp((angle - 90) * 2.5f, -maxSteerAngle, maxSteerAngle);
  // Closes a share of the gap, capped at 1 so that a long frame cannot overshoot: a dt of 0.1
  // closes half of it.
  steeringAngle += (target - steeringAngle) * std::min(1.0f, 5 * dt);
  // Slows the car in bends: 1 when straight, 0.5 at full lock. It is squared below, so full lock
  // leaves a quarter of maxCarSpeed.
  dot = maxSteerAngle > 0 ? (2 * maxSteerAngle - std::abs(steeringAngle)) / (2 * maxSteerAngle)
                          : 1.0f;
  float speed = a->Speed();
  // A wreck keeps easing down the speed the agent already has; at 0.01 or less the agent gives way
  // to the obstacle.
  if (!destroyed_) {
    speed = dot * dot * maxCarSpeed;
  } else if (speed > 0.01f) {
    speed += (0 - speed) * std::min(1.0f, dt * a->Acceleration());
  } else if (a->Enabled()) {
    SetAgentOn(false);
  }
  // Held at zero because stoppingSpeed is scaled to maxCarSpeed and can exceed a speed already cut
  // by steering: 2.5 - 10 would be negative.
  a->SetSpeed(std::max(0.0f, speed - stoppingSpeed));
  // Wheels, chassis and animator are left alone out of view, but the sound below is updated
  // regardless, since an unseen car can still be heard.
  if (const engine::Renderer* r = renderer_.Get(); r != nullptr && r->IsVisible()) {
    for (const auto& w : wheels_) {
      if (w.Get() != nullptr && w->IsVisible()) {
        w->Turn(wheelRotation, steeringAngle);
      }
    }
    if (correctPosition) {
      CorrectChassisHeight(dt);
    }
    if (engine::Animator* anim = animator_.Get()) {
      anim->SetFloat("speed", currentDotSpeed);
    }
  }
  UpdateSound(dt);
}

void TrafficCar::CorrectChassisHeight(float dt) {
  engine::SceneObject* body = chasis.Get();
  if (body == nullptr) {
    return;
  }
  engine::Transform* c = &body->transform;
  // Starting 1 above the chassis and reaching 2 down, the ray finds road up to 1 above or below
  // it. With a rest height of 0.5 and the root 0.2 above the road, the target height becomes 0.3.
  auto hit = engine::PhysicsWorld::Current().Raycast(c->Position() + engine::Vector3{0, 1, 0},
                                                     engine::Vector3{0, -1, 0}, 2, roadMask,
                                                     engine::QueryTriggers::IGNORE);
  if (!hit) {
    return;
  }
  // Measured from the root, not the chassis itself, so the height does not feed back.
  chasisPosition_.y = chasisOriginPosition_.y - (OwnerTransform().Position().y - hit->point.y);
  c->SetLocalPosition(c->LocalPosition() +
                      (chasisPosition_ - c->LocalPosition()) * std::min(1.0f, 10 * dt));
}

void TrafficCar::UpdateSound(float dt) {
  engine::AudioSource* s = soundConfig.source.Get();
  if (s == nullptr) {
    return;
  }
  // Clamped because the velocity can exceed maxCarSpeed, which would carry volume and pitch past
  // their configured limits.
  float k = std::clamp(Speed(), 0.0f, 1.0f);
  float blend = std::min(1.0f, 10 * dt);
  float volume = soundConfig.minVolume + (soundConfig.maxVolume - soundConfig.minVolume) * k;
  float pitch = soundConfig.minPitch + (soundConfig.maxPitch - soundConfig.minPitch) * k;
  s->volume += (volume - s->volume) * blend;
  s->pitch += (pitch - s->pitch) * blend;
}

void TrafficCar::OnCollisionEnter(const engine::Collision& collision) {
  engine::SceneObject* other =
      collision.collider != nullptr ? &collision.collider->Owner() : nullptr;
  OnHit(other, collision.impulse.Length());
}

void TrafficCar::OnHit(engine::SceneObject* other, float impulse) {
  if (logCollisions) {
    engine::Log::Info(engine::Format("Collision with [{0}] - {1}",
                                     other != nullptr ? other->Name() : std::string(), impulse));
  }
  // A wreck hit again raises no second event and keeps its timer.
  if (impulse > IMPULSE_TO_DESTROY && !destroyed_) {
    GlobalEvents::OnTrafficCarDestroyed(&Owner(), other);
    destroyed_ = true;
    // Ends Route, which would otherwise switch the agent back on and give the wreck new
    // destinations. Wreck and the horn are started afterwards, so this call does not end them.
    StopAllRoutines();
    StartRoutine(Wreck());
  }
  if (impulse > IMPULSE_TO_HORN) {
    StartRoutine(HornFor(engine::Random::Range(1.0f, 2.0f), 1));
  }
}

// If the car is disabled during the wait, OnDisabled cancels this routine and the next enabling
// does the reset.
engine::Routine TrafficCar::Wreck() {
  co_await engine::WaitSeconds{TIME_TO_RESET_CAR};
  Reset();
}

engine::Routine TrafficCar::HornFor(float seconds, int count) {
  co_await engine::WaitFrame{};
  for (int i = 0; i < count; ++i) {
    if (Horn* h = horn_.Get()) {
      h->Play();
    }
    // The random part spans the whole of `seconds` either way, so 1.5 sounds for anything from 0
    // to 3 seconds.
    co_await engine::WaitSeconds{seconds + engine::Random::Range(-seconds, seconds)};
    if (Horn* h = horn_.Get()) {
      h->Stop();
    }
    co_await engine::WaitSeconds{0.5f};
  }
}

}  // namespace game
