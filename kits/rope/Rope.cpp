/*
 * Simulates a rope as a chain of points, moved by Verlet integration and held at equal spacing by
 * repeated distance corrections, and draws it as one tube mesh. Regenerate lays the points between
 * the two anchors and makes one kinematic capsule for each gap. An awake rope then runs Simulate
 * on each physics step, which ends in Block for collisions, followed by PlaceSegments, which moves
 * the capsules and rebuilds the tube. Points, previous positions, held shape and contacts share
 * one indexing, so Regenerate resets them together.
 */
#include "kits/rope/Rope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace kits {

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr int MAX_SEGMENTS = 200;
constexpr int TUBE_SIDES = 8;
// A rope whose points all stay this close to one shape for STEPS_TO_SLEEP steps (lying ropes
// quiver a little) sleeps; a sleeping one steps again after RECHECK_STEPS.
constexpr float REST_SPREAD = 0.02f;
constexpr int STEPS_TO_SLEEP = 25;
constexpr int RECHECK_STEPS = 50;
// A lying point still lies while its blocker is this many radii away along the contact normal.
constexpr float LYING_REACH = 2.0f;

}  // namespace

// Segments that are gone or being destroyed are left out, so an index here matches points_ only
// while none is missing.
std::vector<engine::SceneObject*> Rope::Segments() const {
  std::vector<engine::SceneObject*> out;
  for (const auto& segment : segments_) {
    if (engine::SceneObject* o = segment.Get(); o && !o->IsDestroying()) {
      out.push_back(o);
    }
  }
  return out;
}

void Rope::SetCollidersEnabled(bool enabled) {
  // Stored as well as applied, so that segments made by a later Regenerate follow it.
  segmentColliders = enabled;
  for (engine::SceneObject* segment : Segments()) {
    if (auto* capsule = segment->GetComponent<engine::CapsuleCollider>()) {
      capsule->SetEnabled(enabled);
    }
  }
}

void Rope::OnCreated() {
  if (startAnchor && endAnchor) {
    Regenerate();
  }
}

void Rope::Regenerate() {
  engine::SceneObject* start = startAnchor.Get();
  engine::SceneObject* end = endAnchor.Get();
  if (!start || !end) {
    engine::Log::Warning("Rope on '" + Owner().Name() +
                         "': regenerate needs both anchors; the rope stays as it was");
    return;
  }
  int count = std::clamp(segmentCount, 1, MAX_SEGMENTS);
  Vector3 a = start->transform.Position();
  Vector3 b = end->transform.Position();
  // A positive length wins; otherwise it is the anchor distance times slack, with slack below 1
  // counted as 1. Anchors 10 apart with slack 1.2 and 24 segments give a total of 12 and a segment
  // length of 0.5. The floor on the next line keeps that length above zero when the anchors
  // coincide.
  float total = length > 0 ? length : Vector3::Distance(a, b) * std::max(1.0f, slack);
  segmentLength_ = std::max(total, 1e-3f) / static_cast<float>(count);
  points_.resize(static_cast<size_t>(count) + 1);
  for (int i = 0; i <= count; ++i) {
    points_[static_cast<size_t>(i)] = Vector3::Lerp(a, b, static_cast<float>(i) / count);
  }
  // Equal previous positions mean the rope starts without any swing.
  previous_ = points_;
  held_ = points_;
  contacts_.assign(points_.size(), {});
  steadySteps_ = 0;
  MakeSegments();
  PlaceSegments();
}

void Rope::MakeSegments() {
  for (engine::SceneObject* old : Segments()) {
    engine::Destroy(*old);
  }
  segments_.clear();
  size_t count = points_.empty() ? 0 : points_.size() - 1;
  for (size_t i = 0; i < count; ++i) {
    engine::SceneObject& segment =
        engine::CreateObject("Segment " + std::to_string(i), &OwnerTransform());
    segment.SetLayer(Owner().Layer());
    // A unit capsule and cylinder along the object's Y, sized by its scale.
    segment.transform.SetLocalScale({radius * 2, segmentLength_, radius * 2});
    auto& body = segment.AddComponent<engine::RigidBody>();
    // Kinematic, because the simulated points place the segments and physics must not move them by
    // itself.
    body.SetIsKinematic(true);
    auto& capsule = segment.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(1);
    capsule.SetEnabled(segmentColliders);
    segments_.emplace_back(&segment);
  }
  if (material) {
    // A mesh of its own, never one a copied rope shares.
    tube_ = std::make_shared<engine::Mesh>("Rope");
    engine::MeshRenderer::Attach(Owner(), tube_, material);
  }
}

// Each point moved since `from` comes to rest where it would first have entered a blocker and
// lies on it from then on, without swing, until nothing is under it within LYING_REACH radii.
int Rope::Block(const std::vector<Vector3>& from) {
  contacts_.resize(points_.size());
  if (blockers.bits == 0) {
    return 0;
  }
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  int lying = 0;
  // The two end points are skipped: they belong to the anchors.
  for (size_t i = 1; i + 1 < points_.size(); ++i) {
    const Vector3 move = points_[i] - from[i];
    const float distance = move.Length();
    std::optional<engine::RaycastHit> hit;
    if (distance >= 1e-5f) {
      // The ray reaches one radius past the move so that the rope's surface stops at the blocker,
      // not its centre line. With radius 0.05, a point 0.3 from a wall that moves 0.27 straight at
      // it casts 0.32, hits, and is set down 0.05 off the wall.
      hit = physics.Raycast(from[i], move / distance, distance + radius, blockers,
                            engine::QueryTriggers::IGNORE);
    }
    // A point that hardly moved, or slid along its blocker, gets no hit above; looking back
    // against the old contact normal keeps its contact alive.
    if (!hit && !(contacts_[i].normal == Vector3::Zero())) {
      hit = physics.Raycast(points_[i], -contacts_[i].normal, radius * LYING_REACH, blockers,
                            engine::QueryTriggers::IGNORE);
    }
    if (!hit) {
      contacts_[i] = {};
      continue;
    }
    contacts_[i] = {hit->point, hit->normal};
    points_[i] = hit->point + hit->normal * radius;
    previous_[i] = points_[i];
    ++lying;
  }
  return lying;
}

void Rope::KeepOnContacts() {
  for (size_t i = 0; i < contacts_.size() && i < points_.size(); ++i) {
    const Contact& c = contacts_[i];
    const float depth = radius - Vector3::Dot(points_[i] - c.point, c.normal);
    if (!(c.normal == Vector3::Zero()) && depth > 0) {
      points_[i] += c.normal * depth;
    }
  }
}

// Rings of TUBE_SIDES around every point, turned along the rope and carried from ring to ring so
// the tube does not twist, joined into one mesh in the rope object's space.
void Rope::BuildTube() {
  if (!tube_ || points_.size() < 2) {
    return;
  }
  const engine::Transform& own = OwnerTransform();
  std::vector<Vector3> local(points_.size());
  for (size_t i = 0; i < points_.size(); ++i) {
    local[i] = own.InverseTransformPoint(points_[i]);
  }
  std::vector<Vector3> vertices, normals;
  std::vector<engine::Vector2> uvs;
  std::vector<std::uint32_t> indices;
  // The first side is square to the line between the ends. That product vanishes for a vertical
  // rope or coinciding ends, hence the fixed fallback.
  Vector3 side = Vector3::Cross(local.back() - local.front(), Vector3::Up());
  if (side.SqrLength() < 1e-8f) {
    side = Vector3::Right();
  }
  for (size_t i = 0; i < local.size(); ++i) {
    const Vector3 along =
        (local[std::min(i + 1, local.size() - 1)] - local[i == 0 ? 0 : i - 1]).Normalized();
    // The previous ring's side, made square to this ring's direction.
    side = (side - along * Vector3::Dot(side, along)).Normalized();
    const Vector3 up = Vector3::Cross(along, side);
    for (int k = 0; k < TUBE_SIDES; ++k) {
      const float angle = 6.2831853f * static_cast<float>(k) / TUBE_SIDES;
      const Vector3 out = side * std::cos(angle) + up * std::sin(angle);
      vertices.push_back(local[i] + out * radius);
      normals.push_back(out);
      uvs.push_back({static_cast<float>(k) / TUBE_SIDES, static_cast<float>(i)});
    }
  }
  for (size_t i = 0; i + 1 < local.size(); ++i) {
    for (int k = 0; k < TUBE_SIDES; ++k) {
      // Ring i starts at vertex i * TUBE_SIDES, and the modulo closes the ring: for i = 0 and k =
      // 7 the corners are a = 7, b = 0, c = 15 and d = 8.
      const auto a = static_cast<std::uint32_t>(i * TUBE_SIDES + k);
      const auto b = static_cast<std::uint32_t>(i * TUBE_SIDES + (k + 1) % TUBE_SIDES);
      const auto c = a + TUBE_SIDES, d = b + TUBE_SIDES;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  }
  tube_->SetData(std::move(vertices), std::move(normals), std::move(uvs), std::move(indices));
}

bool Rope::IsSleeping() const {
  return steadySteps_ >= STEPS_TO_SLEEP && !AnchorsMoved();
}

// Needs a non-empty points_; IsSleeping calls it only after enough steady steps. Exact comparison
// works because Simulate copies the anchor positions into the end points unchanged.
bool Rope::AnchorsMoved() const {
  const engine::SceneObject* start = startAnchor.Get();
  const engine::SceneObject* end = endAnchor.Get();
  return (start && !(start->transform.Position() == points_.front())) ||
         (end && !(end->transform.Position() == points_.back()));
}

// Measured from the held shape and not from the last step, so a slow drift adds up until it counts
// as movement.
float Rope::Spread() const {
  float farthest = 0;
  for (size_t i = 0; i < points_.size() && i < held_.size(); ++i) {
    farthest = std::max(farthest, Vector3::Distance(points_[i], held_[i]));
  }
  return farthest;
}

void Rope::OnPhysicsStep() {
  if (points_.size() < 2) {
    return;
  }
  const bool asleep = IsSleeping();
  // A sleeping rope skips 49 steps and simulates the 50th as a trial.
  if (asleep && ++sleepingSteps_ < RECHECK_STEPS) {
    return;
  }
  sleepingSteps_ = 0;
  const int lying = Simulate(engine::Time::FixedDeltaTime());
  if (held_.size() != points_.size() || Spread() > REST_SPREAD ||
      (asleep && lying < lyingWhenAsleep_)) {
    // Moving, or what it lay on has gone: awake, and a new shape to hold still.
    held_ = points_;
    steadySteps_ = 0;
  } else if (asleep) {
    // The trial changed nothing that matters, so its result is dropped; otherwise small quivers
    // would add up over many rechecks. The segments still stand in the held shape and need no
    // placing.
    points_ = held_;
    previous_ = held_;
    return;
  } else if (++steadySteps_ == STEPS_TO_SLEEP) {
    // Taken once, on falling asleep; a later trial with fewer lying points wakes the rope even if
    // its shape has barely changed yet.
    lyingWhenAsleep_ = lying;
    held_ = points_;
    previous_ = points_;
  }
  PlaceSegments();
}

int Rope::Simulate(float dt) {
  Vector3 step = engine::PhysicsWorld::Current().Gravity() * (dt * dt);
  size_t last = points_.size() - 1;
  const std::vector<Vector3> before = points_;
  for (size_t i = 1; i < last; ++i) {
    // The last move stands in for velocity, and damping is the share of it that is kept.
    Vector3 swing = (points_[i] - previous_[i]) * damping;
    previous_[i] = points_[i];
    points_[i] += swing + step;
  }
  // An end whose anchor is gone stays where it was.
  Vector3 ends[2] = {points_[0], points_[last]};
  if (engine::SceneObject* start = startAnchor.Get()) {
    ends[0] = start->transform.Position();
  }
  if (engine::SceneObject* end = endAnchor.Get()) {
    ends[1] = end->transform.Position();
  }
  for (int pass = 0; pass < std::max(1, iterations); ++pass) {
    points_[0] = ends[0];
    points_[last] = ends[1];
    for (size_t i = 0; i < last; ++i) {
      Vector3 delta = points_[i + 1] - points_[i];
      float distance = delta.Length();
      if (distance < 1e-6f) {
        continue;
      }
      // Positive when stretched, negative when squeezed. With segment length 0.5 and points 0.6
      // apart the correction is 0.1 long: two inner points take 0.05 each, while a point next to a
      // pinned end takes all of it.
      Vector3 fix = delta * ((distance - segmentLength_) / distance);
      // Pinned ends take none of the correction.
      bool pinnedA = i == 0;
      bool pinnedB = i + 1 == last;
      // Happens only in a rope of one segment, which has no free point to move.
      if (pinnedA && pinnedB) {
        continue;
      }
      if (pinnedA) {
        points_[i + 1] -= fix;
      } else if (pinnedB) {
        points_[i] += fix;
      } else {
        points_[i] += fix * 0.5f;
        points_[i + 1] -= fix * 0.5f;
      }
    }
    KeepOnContacts();
  }
  points_[0] = ends[0];
  points_[last] = ends[1];
  previous_[0] = ends[0];
  previous_[last] = ends[1];
  // Blocked last and from the positions before the step, so the rays cover the corrections as well
  // as the swing.
  return Block(before);
}

void Rope::PlaceSegments() {
  std::vector<engine::SceneObject*> segments = Segments();
  for (size_t i = 0; i < segments.size() && i + 1 < points_.size(); ++i) {
    Vector3 a = points_[i];
    Vector3 b = points_[i + 1];
    Vector3 along = b - a;
    // Two points in the same place give no direction to turn to, so the segment stays unrotated.
    Quaternion turn = along.SqrLength() > 1e-10f ? Quaternion::FromToRotation(Vector3::Up(), along)
                                                 : Quaternion::Identity();
    segments[i]->transform.SetPositionAndRotation((a + b) * 0.5f, turn);
  }
  BuildTube();
}

}  // namespace kits
