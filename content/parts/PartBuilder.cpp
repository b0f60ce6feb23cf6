/*
 * Helpers that hang drawn parts under a scene object. AddPart makes the placed child; the other
 * Add functions call it, then give the child its size, mesh and material. Those that take a
 * material name resolve it through ContentMaterials, so parts with the same name share one
 * material, and an unknown name shows up magenta.
 */
#include "content/parts/PartBuilder.h"

#include "content/parts/ContentMaterials.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"

namespace content {

engine::SceneObject& AddPart(engine::SceneObject& parent, std::string name,
                             engine::Vector3 localPosition, engine::Vector3 localEuler) {
  engine::SceneObject& part = parent.GetScene().CreateObject(std::move(name), &parent.transform);
  // The layer is read from the parent at this moment, so set the parent's layer before adding
  // parts.
  part.SetLayer(parent.Layer());
  part.transform.SetLocalPosition(localPosition);
  part.transform.SetLocalEulerAngles(localEuler);
  return part;
}

engine::MeshRenderer& Draw(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material) {
  return engine::MeshRenderer::Attach(object, std::move(mesh), std::move(material));
}

engine::MeshRenderer& Draw(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh,
                           std::string_view material) {
  return Draw(object, std::move(mesh), ContentMaterials::Get(material));
}

engine::SceneObject& AddBox(engine::SceneObject& parent, std::string name,
                            engine::Vector3 localPosition, engine::Vector3 size,
                            std::shared_ptr<engine::Material> material,
                            engine::Vector3 localEuler) {
  engine::SceneObject& part = AddPart(parent, std::move(name), localPosition, localEuler);
  // The size lives in the transform, which lets boxes of every size use the one shared mesh.
  part.transform.SetLocalScale(size);
  Draw(part, engine::MeshFactory::Shared(engine::PrimitiveShape::BOX), std::move(material));
  return part;
}

engine::SceneObject& AddBox(engine::SceneObject& parent, std::string name,
                            engine::Vector3 localPosition, engine::Vector3 size,
                            std::string_view material, engine::Vector3 localEuler) {
  return AddBox(parent, std::move(name), localPosition, size, ContentMaterials::Get(material),
                localEuler);
}

engine::SceneObject& AddCylinder(engine::SceneObject& parent, std::string name,
                                 engine::Vector3 localPosition, float diameter, float height,
                                 std::string_view material, engine::Vector3 localEuler) {
  engine::SceneObject& part = AddPart(parent, std::move(name), localPosition, localEuler);
  // The diameter goes on both x and z to keep the section round: a pole 0.2 wide and 5 high gets
  // (0.2, 5, 0.2).
  part.transform.SetLocalScale({diameter, height, diameter});
  Draw(part, engine::MeshFactory::Shared(engine::PrimitiveShape::CYLINDER), material);
  return part;
}

engine::SceneObject& AddFloorMark(engine::SceneObject& parent, engine::Vector2 size,
                                  engine::Color color, float height) {
  // The height is how far the parent's origin sits above the floor. At height 1 the mark lies at y
  // = -0.98, 0.02 above the floor so that the two surfaces do not flicker through each other.
  engine::SceneObject& mark = AddPart(parent, "FloorMark", {0, -height + 0.02f, 0});
  // Here the size is built into the mesh, so the mark's own scale is left alone.
  mark.AddComponent<engine::MeshFilter>().mesh = engine::MeshFactory::Plane(size.x, size.y);
  mark.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
      engine::Material::Colored(color, "PlaceMark"));
  return mark;
}

engine::SceneObject& AddContactShadow(engine::SceneObject& parent, engine::Vector2 size) {
  // There is no height to subtract here, so the parent's origin must be at ground level. The patch
  // then lies 0.01 above a floor mark on the same ground.
  engine::SceneObject& patch = AddPart(parent, "ContactShadow", {0, 0.03f, 0});
  patch.transform.SetLocalScale({size.x, 1, size.y});
  Draw(patch, engine::MeshFactory::Shared(engine::PrimitiveShape::PLANE), "ContactShadow");
  return patch;
}

}  // namespace content
