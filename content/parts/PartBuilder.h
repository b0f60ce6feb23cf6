// Small steps every content builder takes: a named child at a local pose (on its parent's
// layer), and a mesh drawn with a shared content material. Meshes of the unit primitives are
// shared and sized by the part's scale, so a thousand boxes cost one mesh.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

// A child of `parent` at `localPosition`, turned by `localEuler` degrees, on the parent's layer.
engine::SceneObject& AddPart(engine::SceneObject& parent, std::string name,
                             engine::Vector3 localPosition, engine::Vector3 localEuler = {});
engine::MeshRenderer& Draw(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material);
engine::MeshRenderer& Draw(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh,
                           std::string_view material);
// A child drawn as a box of `size` (its scale) centred at `localPosition`.
engine::SceneObject& AddBox(engine::SceneObject& parent, std::string name,
                            engine::Vector3 localPosition, engine::Vector3 size,
                            std::shared_ptr<engine::Material> material,
                            engine::Vector3 localEuler = {});
engine::SceneObject& AddBox(engine::SceneObject& parent, std::string name,
                            engine::Vector3 localPosition, engine::Vector3 size,
                            std::string_view material, engine::Vector3 localEuler = {});
// A child drawn as an upright cylinder of `diameter` and `height` (its scale).
engine::SceneObject& AddCylinder(engine::SceneObject& parent, std::string name,
                                 engine::Vector3 localPosition, float diameter, float height,
                                 std::string_view material, engine::Vector3 localEuler = {});

// A flat mark of `size` (x, z) on the ground below `parent`, `height` below its origin.
engine::SceneObject& AddFloorMark(engine::SceneObject& parent, engine::Vector2 size,
                                  engine::Color color, float height);
// A soft dark patch of `size` (x, z) on the ground under `parent`'s origin, so what stands there
// sits on the ground even where no shadow map reaches.
engine::SceneObject& AddContactShadow(engine::SceneObject& parent, engine::Vector2 size);

}  // namespace content
