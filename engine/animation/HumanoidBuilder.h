// Builds a humanoid from code: the standard bone objects (names, hierarchy and rest pose of
// HumanBone.h) with a HumanoidRig, and simple meshes hung on the bones, so that people need no
// model files. Meshes sit on child objects of the bones ("<Bone>Mesh"), never on the bones.
#pragma once

#include <memory>

#include "engine/animation/HumanoidRig.h"
#include "engine/math/Color.h"

namespace engine {

class Material;

struct HumanoidProportions {
  float height = 1.75f;  // metres, feet to the top of the head
  float width = 1;       // shoulders and hips against an average build
};

// Null materials get a plain one of the colour beside them.
struct HumanoidLook {
  std::shared_ptr<Material> skin;
  std::shared_ptr<Material> shirt;
  std::shared_ptr<Material> trousers;
  std::shared_ptr<Material> shoes;
  Color skinColor{0.87f, 0.67f, 0.52f, 1};
  Color shirtColor{0.22f, 0.36f, 0.68f, 1};
  Color trousersColor{0.2f, 0.2f, 0.26f, 1};
  Color shoesColor{0.1f, 0.08f, 0.07f, 1};
};

class HumanoidBuilder {
 public:
  // The bones under `parent`, feet at its origin, facing its +Z; adds (or reuses) the
  // HumanoidRig on `parent` and sets every bone on it.
  static HumanoidRig& BuildSkeleton(SceneObject& parent,
                                    const HumanoidProportions& proportions = {});
  // Boxes for hips, spine and chest, a sphere for the head, capsules for the limbs, shoes.
  static void AddBodyMeshes(const HumanoidRig& rig, const HumanoidLook& look = {});
};

}  // namespace engine
