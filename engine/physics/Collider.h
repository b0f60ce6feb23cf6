// A collision shape on its object's layer and world pose. It joins the compound of the nearest
// enabled rigid body up its parents or, with none, is static geometry; a trigger reports overlaps
// instead of colliding. Turned off, deactivated or destroyed, it ends its contacts without an
// exit; back on while overlapping, it enters at the next step. Contact hooks go (after the step)
// to every component of its object and of its body's object, disabled ones included.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionMesh.h"

namespace engine {

class RigidBody;

namespace physics_internal {
class BulletWorld;
struct ColliderProxy;
}  // namespace physics_internal

// A collider's shape in its object's local space, before the object's scale.
struct ColliderGeometry {
  enum class Kind { BOX, SPHERE, CAPSULE, MESH };
  Kind kind = Kind::BOX;
  Vector3 center;
  Vector3 size = Vector3::One();  // box
  float radius = 0.5f;            // sphere, capsule
  float height = 2.0f;            // capsule, end to end
  int direction = 1;              // capsule axis: 0 X, 1 Y, 2 Z
  std::shared_ptr<const CollisionMesh> mesh;
};

class Collider : public Component {
 public:
  Collider() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("isTrigger", &Collider::isTrigger_);
  }
  CITYDRIVE_COPY_BY_FIELDS(Collider, Component)
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  // The body this collider moves with; null for static geometry and while not in the world.
  RigidBody* AttachedRigidBody() const;
  // True while it takes part in the world (enabled, on an active object).
  bool InWorld() const { return proxy_ != nullptr; }
  virtual ColliderGeometry Geometry() const = 0;

 protected:
  void OnEnabled() final;
  void OnDisabled() final;
  // Subclasses call this after a change of the values Geometry() reads.
  void GeometryChanged();

 private:
  friend class physics_internal::BulletWorld;

  bool isTrigger_ = false;
  physics_internal::ColliderProxy* proxy_ = nullptr;
};

}  // namespace engine
