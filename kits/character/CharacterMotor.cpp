#include "kits/character/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "kits/common/RaycastIgnoring.h"

namespace kits {

using engine::Mathf;
using engine::Vector3;

namespace {

// How far below the feet the ground still counts as under them.
constexpr float GROUND_TOLERANCE = 0.08f;
// Feet kept this close to the ground when walking down.
constexpr float SNAP_DISTANCE = 0.3f;
// The step feeler runs this far past the capsule; the walker climbs once the step is this
// close to its rim.
constexpr float STEP_REACH = 0.25f;
constexpr float STEP_CONTACT = 0.1f;
constexpr float FOOT_FEELER_HEIGHT = 0.05f;
// The rim probes sit this share of the radius out from the centre.
constexpr float RIM_SHARE = 0.8f;

float SlopeDegrees(Vector3 normal) {
  return Vector3::Angle(normal, Vector3::Up());
}

}  // namespace

void CharacterMotor::Move(Vector3 direction) {
  moveInput_ = Vector3::ClampLength(direction, 1.0f);
}

Vector3 CharacterMotor::Velocity() const {
  const engine::RigidBody* body = body_.Get();
  return body ? body->Velocity() : Vector3::Zero();
}

void CharacterMotor::OnCreated() {
  engine::RigidBody* body = Owner().GetOrAddComponent<engine::RigidBody>();
  body->SetMass(mass);
  body->SetUseGravity(false);
  body->SetFreezeRotation(true);
  body->SetDrag(0);
  body_ = body;
  engine::CapsuleCollider* capsule = Owner().GetOrAddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(radius);
  capsule->SetHeight(height);
  capsule->SetCenter({0, height * 0.5f, 0});
  capsule_ = capsule;
}

std::array<Vector3, 5> CharacterMotor::GroundProbeOrigins(Vector3 feet) const {
  // Down from the centre of the capsule's lower sphere, and from four points around it so an
  // edge under the rim (a kerb, a step just climbed) still carries the walker.
  const Vector3 offsets[] = {
      {0, 0, 0}, {RIM_SHARE, 0, 0}, {-RIM_SHARE, 0, 0}, {0, 0, RIM_SHARE}, {0, 0, -RIM_SHARE}};
  std::array<Vector3, 5> origins;
  for (size_t i = 0; i < origins.size(); ++i) {
    origins[i] = feet + Vector3::Up() * radius + offsets[i] * radius;
  }
  return origins;
}

float CharacterMotor::GroundProbeReach() const {
  // On flat ground a ray meets it one radius down, on a slope of a degrees radius / cos(a) down.
  return radius / std::cos(slopeLimit * Mathf::DEG2RAD) + SNAP_DISTANCE;
}

CharacterMotor::Ground CharacterMotor::ProbeGround(Vector3 feet) const {
  float reach = GroundProbeReach();
  Ground ground;
  for (const Vector3& origin : GroundProbeOrigins(feet)) {
    auto hit = RaycastIgnoring(body_.Get(), origin, Vector3::Down(), reach, groundLayers);
    if (!hit) {
      continue;
    }
    Vector3 normal = hit->normal == Vector3::Zero() ? Vector3::Up() : hit->normal;
    float cosine = std::max(0.05f, Vector3::Dot(normal, Vector3::Up()));
    float gap = hit->distance - radius / cosine;
    if (!ground.found || gap < ground.gap - 0.01f) {
      ground.found = true;
      ground.gap = gap;
      ground.normal = normal;
    }
  }
  return ground;
}

bool CharacterMotor::ClimbStep(Vector3 feet, Vector3 direction) {
  engine::RigidBody* body = body_.Get();
  float reach = radius + STEP_REACH;
  Vector3 up = Vector3::Up();
  auto low = RaycastIgnoring(body, feet + up * FOOT_FEELER_HEIGHT, direction, reach, groundLayers);
  if (!low || SlopeDegrees(low->normal) <= slopeLimit || low->distance > radius + STEP_CONTACT) {
    return false;  // nothing in the way yet, or a slope to walk up
  }
  // Above the step height the way must be clear: otherwise it is a wall.
  Vector3 highOrigin = feet + up * (stepOffset + FOOT_FEELER_HEIGHT);
  if (RaycastIgnoring(body, highOrigin, direction, low->distance + radius, groundLayers)) {
    return false;
  }
  Vector3 over = highOrigin + direction * (low->distance + std::min(radius, 0.1f));
  auto top =
      RaycastIgnoring(body, over, Vector3::Down(), stepOffset + FOOT_FEELER_HEIGHT, groundLayers);
  if (!top || SlopeDegrees(top->normal) > slopeLimit) {
    return false;
  }
  float rise = top->point.y - feet.y;
  if (rise <= 0.01f || rise > stepOffset) {
    return false;
  }
  body->MovePosition(feet + up * (rise + 0.01f));
  return true;
}

void CharacterMotor::OnPhysicsStep() {
  engine::RigidBody* body = body_.Get();
  if (!body || body->IsKinematic()) {
    return;
  }
  float dt = engine::Time::FixedDeltaTime();
  const engine::Transform& t = OwnerTransform();
  Vector3 feet = t.Position();
  Vector3 wanted = t.TransformDirection(moveInput_);
  wanted.y = 0;
  wanted = Vector3::ClampLength(wanted, 1.0f) * walkSpeed * boostMultiplier;

  Vector3 velocity = body->Velocity();
  Ground ground = ProbeGround(feet);
  bool walkable = ground.found && SlopeDegrees(ground.normal) <= slopeLimit;
  grounded_ = ground.found && ground.gap <= GROUND_TOLERANCE && velocity.y <= walkSpeed;
  groundNormal_ = ground.found ? ground.normal : Vector3::Up();

  if (grounded_ && wanted != Vector3::Zero() && ClimbStep(feet, wanted.Normalized())) {
    // Up on the step's level: carry on over its edge, the ground probe finds it next.
    Vector3 horizontal =
        Vector3::MoveTowards({velocity.x, 0, velocity.z}, wanted, acceleration * dt);
    body->SetVelocity(horizontal);
    return;
  }

  if (grounded_ && walkable) {
    // Along the ground at the wanted speed; snapped down over small drops so walking down a
    // slope or a step does not launch the walker.
    Vector3 along = Vector3::ProjectOnPlane(wanted, ground.normal).Normalized() * wanted.Length();
    Vector3 next = Vector3::MoveTowards(velocity, along, acceleration * dt);
    if (ground.gap > 0.005f) {
      next.y = std::min(next.y, -ground.gap / dt);
    }
    body->SetVelocity(next);
    return;
  }
  if (ground.found && !walkable) {
    // Too steep: nothing of the wanted move may climb it.
    Vector3 downhill = Vector3::ProjectOnPlane(ground.normal, Vector3::Up()).Normalized();
    float into = Vector3::Dot(wanted, downhill);
    if (into < 0) {
      wanted -= downhill * into;
    }
  }
  Vector3 horizontal{velocity.x, 0, velocity.z};
  horizontal = Vector3::MoveTowards(horizontal, wanted, acceleration * airControl * dt);
  float fall = std::max(velocity.y - gravity * dt, -maxFallSpeed);
  body->SetVelocity({horizontal.x, fall, horizontal.z});
}

}  // namespace kits
