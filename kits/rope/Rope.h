// A verlet rope (a pump's hose) between two anchor transforms. Each physics step its inner
// points swing under gravity and keep their segment lengths while the two end points follow
// the anchors; points do not pass through colliders on the `blockers` layers. Every segment is a
// child object ("Segment i") with a capsule collider on a kinematic body; the segment objects
// follow the rope after each step. With a material the rope is drawn as one continuous tube
// through its points, on its own object. Regenerate rebuilds it straight between the anchors.
// A rope that keeps its shape for half a second sleeps until an anchor moves, stepping once a
// second to see whether what it lies on is still there.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace kits {

class Rope final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(Rope)

  engine::Ref<engine::SceneObject> startAnchor;
  engine::Ref<engine::SceneObject> endAnchor;
  int segmentCount = 12;
  // Metres end to end; 0 takes slack times the anchors' distance when regenerated.
  float length = 0;
  float slack = 1.2f;
  float radius = 0.03f;
  int iterations = 12;
  // Share of its swing a point keeps each step.
  float damping = 0.95f;
  bool segmentColliders = true;
  // Layers the rope's points rest against instead of passing through (ground, car bodies).
  engine::LayerMask blockers = engine::LayerMask::Nothing();
  std::shared_ptr<engine::Material> material;

  // Lays the rope straight from anchor to anchor and remakes its segment objects (their
  // number or size may have changed). Without both anchors it logs and keeps what it had.
  void Regenerate();
  const std::vector<engine::Vector3>& Points() const { return points_; }
  float SegmentLength() const { return segmentLength_; }
  // The segment objects, in order from the start anchor.
  std::vector<engine::SceneObject*> Segments() const;
  void SetCollidersEnabled(bool enabled);
  bool IsSleeping() const;

 protected:
  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  // Returns how many points lie on a blocker.
  int Simulate(float dt);
  bool AnchorsMoved() const;
  // The farthest any point is from the shape the rope last held still.
  float Spread() const;
  void PlaceSegments();
  void MakeSegments();
  int Block(const std::vector<engine::Vector3>& from);
  // Keeps every point that lies on a blocker out of the blocker's surface.
  void KeepOnContacts();
  void BuildTube();

  std::vector<engine::Vector3> points_;
  std::vector<engine::Vector3> previous_;
  std::vector<engine::Ref<engine::SceneObject>> segments_;
  std::shared_ptr<engine::Mesh> tube_;
  float segmentLength_ = 0;
  // Where each point lies on a blocker (a surface point and its normal); a zero normal: free.
  struct Contact {
    engine::Vector3 point;
    engine::Vector3 normal;
  };
  std::vector<Contact> contacts_;
  std::vector<engine::Vector3> held_;  // the shape it keeps while steady
  int steadySteps_ = 0;
  int sleepingSteps_ = 0;
  int lyingWhenAsleep_ = 0;
};

}  // namespace kits
