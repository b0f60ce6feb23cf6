#include "kits/vehicle/WheelCollider.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "kits/common/RaycastIgnoring.h"

namespace kits {

using engine::Mathf;
using engine::Quaternion;
using engine::RigidBody;
using engine::Vector3;

namespace {

// Bumped whenever a wheel is enabled or disabled anywhere, so every wheel recounts its share.
std::atomic<int64_t> wheelSetGeneration{0};

// Once the suspension has bottomed out, a stop this many times stiffer than the spring takes over.
constexpr float BUMP_STOP_STIFFNESS = 10.0f;
constexpr float AIR_SPIN_DAMPING = 0.5f;  // share of the spin lost per second in the air

// Past where the suspension ray leaves its own body it starts this much lower, clear of the
// body's padded bounds, so the world's ray test never has to look at the own body.
constexpr float RAY_START_CLEARANCE = 0.1f;

// How far along `direction` (unit, local) `point` (local) is from leaving the shape; 0 when
// it is not inside. Capsules and meshes count as not containing it.
float ExitDistance(const engine::ColliderGeometry& g, Vector3 point, Vector3 direction) {
  using Kind = engine::ColliderGeometry::Kind;
  Vector3 p = point - g.center;
  if (g.kind == Kind::BOX) {
    Vector3 h = g.size * 0.5f;
    const float pc[3] = {p.x, p.y, p.z};
    const float hc[3] = {h.x, h.y, h.z};
    const float dc[3] = {direction.x, direction.y, direction.z};
    float exit = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(pc[i]) >= hc[i]) {
        return 0;
      }
      if (dc[i] > 1e-6f) {
        exit = std::min(exit, (hc[i] - pc[i]) / dc[i]);
      } else if (dc[i] < -1e-6f) {
        exit = std::min(exit, (-hc[i] - pc[i]) / dc[i]);
      }
    }
    return std::isfinite(exit) ? exit : 0.0f;
  }
  if (g.kind == Kind::SPHERE) {
    float b = Vector3::Dot(p, direction);
    float c = p.SqrLength() - g.radius * g.radius;
    return c < 0 ? -b + std::sqrt(b * b - c) : 0.0f;
  }
  return 0;
}

}  // namespace

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) {
    return false;
  }
  hit = hit_;
  return true;
}

float WheelCollider::Rpm() const {
  return angularVelocity_ * 60.0f / (2.0f * Mathf::PI);
}

float WheelCollider::Travel() const {
  if (!grounded_ || suspensionDistance <= 0) {
    return 1.0f;
  }
  return Mathf::Clamp01(1.0f - compression_ / suspensionDistance);
}

void WheelCollider::GetLocalPose(Vector3& position, Quaternion& rotation) const {
  const engine::Transform& t = OwnerTransform();
  float drop =
      grounded_ ? std::clamp(hitDistance_ - radius, 0.0f, suspensionDistance) : suspensionDistance;
  Quaternion local = t.LocalRotation();
  position = t.LocalPosition() - local * Vector3::Up() * drop;
  rotation = local * Quaternion::AngleAxis(steerAngle, Vector3::Up()) *
             Quaternion::AngleAxis(camber, Vector3::Forward()) *
             Quaternion::AngleAxis(spinDegrees_, Vector3::Right());
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  Vector3 local;
  GetLocalPose(local, rotation);
  const engine::Transform* parent = OwnerTransform().Parent();
  if (parent) {
    position = parent->TransformPoint(local);
    rotation = parent->Rotation() * rotation;
  } else {
    position = local;
  }
}

RigidBody* WheelCollider::AttachedRigidBody() const {
  if (RigidBody* body = body_.Get()) {
    return body;
  }
  return Owner().GetComponentInParent<RigidBody>(true);
}

float WheelCollider::SprungMass() const {
  return sprungMass_;
}

void WheelCollider::OnEnabled() {
  ++wheelSetGeneration;
  FindBody();
}

void WheelCollider::OnDisabled() {
  ++wheelSetGeneration;
  grounded_ = false;
  compression_ = 0;
}

void WheelCollider::FindBody() {
  body_ = Owner().GetComponentInParent<RigidBody>(true);
  RigidBody* body = body_.Get();
  if (!body) {
    sprungMass_ = 0;
    return;
  }
  int wheels = 0;
  for (WheelCollider* w : body->Owner().GetComponentsInChildren<WheelCollider>(true)) {
    wheels += w->IsActiveAndEnabled() && w->AttachedRigidBody() == body ? 1 : 0;
  }
  sprungMass_ = body->Mass() / static_cast<float>(std::max(1, wheels));
  wheelSetSeen_ = wheelSetGeneration.load();
  rayStart_ = RayStartBelowBody(*body);
  rayMount_ = OwnerTransform().LocalPosition();
  rayRadius_ = radius;
}

float WheelCollider::RayStartBelowBody(const RigidBody& body) const {
  // Walks down out of every shape of the own body the mount sits in (a chassis may be several
  // boxes); never lower than where full compression puts the ground.
  const engine::Transform& t = OwnerTransform();
  Vector3 origin = t.Position();
  Vector3 down = -t.Up();
  float start = 0;
  std::vector<engine::Collider*> shapes = body.Owner().GetComponentsInChildren<engine::Collider>();
  for (size_t pass = 0; pass < shapes.size(); ++pass) {
    float before = start;
    for (engine::Collider* shape : shapes) {
      if (shape->IsTrigger() || shape->AttachedRigidBody() != &body) {
        continue;
      }
      const engine::Transform& frame = shape->OwnerTransform();
      Vector3 at = origin + down * start;
      Vector3 localAt = frame.InverseTransformPoint(at);
      Vector3 localDown = frame.InverseTransformDirection(down).Normalized();
      float exit = ExitDistance(shape->Geometry(), localAt, localDown);
      if (exit > 0) {
        Vector3 out = frame.TransformPoint(localAt + localDown * exit);
        start += Vector3::Distance(at, out);
      }
    }
    if (start == before) {
      break;
    }
  }
  if (start == 0) {
    return 0;
  }
  return std::min(start + RAY_START_CLEARANCE, radius * 0.9f);
}

void WheelCollider::OnPhysicsStep() {
  // A wheel moved on its car (new clearance) or resized starts its ray afresh.
  Vector3 mount = OwnerTransform().LocalPosition();
  if (!body_ || wheelSetSeen_ != wheelSetGeneration.load() || !(mount == rayMount_) ||
      radius != rayRadius_) {
    FindBody();
  }
  RigidBody* body = body_.Get();
  float dt = engine::Time::FixedDeltaTime();
  if (!body || body->IsKinematic() || !body->IsActiveAndEnabled()) {
    grounded_ = false;
    return;
  }
  const engine::Transform& t = OwnerTransform();
  Vector3 up = t.Up();
  float reach = suspensionDistance + radius;
  auto ground =
      RaycastIgnoring(body, t.Position() - up * rayStart_, -up, reach - rayStart_, groundLayers);
  if (ground) {
    ground->distance += rayStart_;
  } else if (rayStart_ > 0) {
    // Bottomed out hard (off a kerb, against a wall) the short ray may start under the ground
    // and see nothing; then the wheel would never find the ground again and the car would sit
    // on its body. The full ray from the mount looks past the own body instead.
    ground = RaycastIgnoring(body, t.Position(), -up, reach, groundLayers);
  }
  if (!ground) {
    grounded_ = false;
    compression_ = 0;
    Airborne(dt);
    return;
  }
  float squeeze = reach - ground->distance;
  float compression = std::clamp(squeeze, 0.0f, suspensionDistance);
  float compressionSpeed = grounded_ ? (compression - compression_) / dt : 0.0f;
  grounded_ = true;
  compression_ = compression;
  hitDistance_ = ground->distance;

  // The body's weight share is carried at the target position; the spring and damper act
  // about it, and a stiff stop takes over once the suspension has bottomed out.
  const SuspensionSpring& s = suspensionSpring;
  float weight = sprungMass_ * engine::PhysicsWorld::Current().Gravity().Length();
  float load = weight + s.spring * (compression - s.targetPosition * suspensionDistance) +
               s.damper * compressionSpeed +
               s.spring * BUMP_STOP_STIFFNESS * std::max(0.0f, squeeze - suspensionDistance);
  load = std::max(0.0f, load);

  hit_.point = ground->point;
  hit_.normal = ground->normal;
  hit_.force = load;
  hit_.collider = ground->collider;
  // The ground pushes back on what carries the wheel; moving ground (another car) takes the
  // reaction too.
  RigidBody* groundBody = ground->rigidBody;
  Vector3 tyre = TyreForce(*body, groundBody, load, dt);
  body->AddForceAtPosition(up * load, ground->point);
  body->AddForceAtPosition(tyre, ground->point + up * forceAppPointDistance);
  if (groundBody && !groundBody->IsKinematic()) {
    groundBody->AddForceAtPosition(-(up * load + tyre), ground->point);
  }
}

Vector3 WheelCollider::TyreForce(RigidBody& body, RigidBody* ground, float load, float dt) {
  const engine::Transform& t = OwnerTransform();
  Vector3 up = t.Up();
  Vector3 n = hit_.normal == Vector3::Zero() ? up : hit_.normal;
  Vector3 heading = Quaternion::AngleAxis(steerAngle, up) * t.Forward();
  Vector3 forward = Vector3::ProjectOnPlane(heading, n).Normalized();
  Vector3 sideways = Vector3::Cross(n, forward);
  Vector3 v = body.GetPointVelocity(hit_.point);
  if (ground) {
    v -= ground->GetPointVelocity(hit_.point);
  }
  float vx = Vector3::Dot(v, forward);
  float vy = Vector3::Dot(v, sideways);
  // What the tyre can take from the mass it carries within one step without overshooting.
  float stopForce = sprungMass_ * RESPONSE / dt;

  float brake = std::min(std::max(0.0f, brakeTorque) / radius + ROLLING_RESISTANCE * load,
                         std::fabs(vx) * stopForce);
  float fx = motorTorque / radius - Mathf::Sign(vx) * brake;
  float fy = -vy * stopForce;

  float gripX = TYRE_GRIP * load * forwardStiffness;
  float gripY = TYRE_GRIP * load * sidewaysStiffness;
  hit_.forwardSlip = gripX > 0 ? Mathf::Clamp(fx / gripX, -1.0f, 1.0f) : 0.0f;
  hit_.sidewaysSlip = vy / std::max(1.0f, std::fabs(vx));
  fx = Mathf::Clamp(fx, -gripX, gripX);
  fy = Mathf::Clamp(fy, -gripY, gripY);
  // The friction circle: drive and cornering share one grip.
  float ex = gripX > 0 ? fx / gripX : 0.0f;
  float ey = gripY > 0 ? fy / gripY : 0.0f;
  float demand = std::sqrt(ex * ex + ey * ey);
  if (demand > 1.0f) {
    fx /= demand;
    fy /= demand;
  }
  hit_.forwardDir = forward;
  hit_.sidewaysDir = sideways;
  angularVelocity_ = vx / std::max(radius, 1e-3f);
  spinDegrees_ = Mathf::Repeat(spinDegrees_ + angularVelocity_ * dt * Mathf::RAD2DEG, 360.0f);
  return forward * fx + sideways * fy;
}

void WheelCollider::Airborne(float dt) {
  float inertia = std::max(0.5f * mass * radius * radius, 1e-3f);
  angularVelocity_ += motorTorque / inertia * dt;
  float brake = std::max(0.0f, brakeTorque) / inertia * dt;
  angularVelocity_ = Mathf::MoveTowards(angularVelocity_, 0.0f, brake);
  angularVelocity_ *= std::max(0.0f, 1.0f - AIR_SPIN_DAMPING * dt);
  spinDegrees_ = Mathf::Repeat(spinDegrees_ + angularVelocity_ * dt * Mathf::RAD2DEG, 360.0f);
}

}  // namespace kits
