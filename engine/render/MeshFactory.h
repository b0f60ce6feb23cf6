// Generated shapes, so content needs no model files: boxes, planes, cylinders, spheres,
// capsules and a car body from a few dimensions. Every shape is centred on its local origin,
// except the plane (at y = 0) and the car body (standing on y = 0, nose towards +Z). The shared
// primitives are unit shapes built once and meant to be scaled by their transforms.
#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveShape { BOX, PLANE, CYLINDER, SPHERE, CAPSULE };

// Metres. The cabin sits on the body; tapers pull the top edges inwards.
struct CarBodyShape {
  float length = 4.2f;
  float width = 1.8f;
  float bodyHeight = 0.75f;
  float noseTaper = 0.3f;    // how far the body's top edge sits behind the nose and the tail
  float cabinLength = 2.1f;  // at its base
  float cabinHeight = 0.6f;
  float cabinOffset = -0.25f;    // cabin centre along Z (negative: towards the tail)
  float cabinTaper = 0.45f;      // how far the roof sits inside the cabin's base, front and back
  float cabinSideInset = 0.12f;  // how far the roof sits inside the body's sides
};

class MeshFactory {
 public:
  static std::shared_ptr<Mesh> Box(Vector3 size);
  // Facing up, width along X and depth along Z.
  static std::shared_ptr<Mesh> Plane(float width, float depth);
  // Upright along Y.
  static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
  static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16);
  // Upright along Y; `height` includes both caps (at least 2 * radius).
  static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 24,
                                       int capRings = 8);
  static std::shared_ptr<Mesh> CarBody(const CarBodyShape& shape = {});

  // Unit shapes built once: box of side 1, plane 1 x 1, cylinder and sphere of diameter 1
  // (cylinder 1 high), capsule of diameter 1 and height 2.
  static std::shared_ptr<Mesh> Shared(PrimitiveShape shape);
};

}  // namespace engine
