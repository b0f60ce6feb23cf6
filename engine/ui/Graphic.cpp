/*
 * Gives each graphic a RectTransform and turns its rect into a mesh draw item: FillDrawItem asks
 * the virtual OnPopulateMesh for triangles in own space, then maps them to draw space.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::OnCreated() {
  Owner().GetOrAddComponent<RectTransform>();
}

RectTransform& Graphic::Rect() {
  return *Owner().GetOrAddComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
  return Owner().GetComponentInParent<Canvas>(true);
}

Color Graphic::DrawColor() const {
  Color c = color * stateTint_;
  c.a *= stateAlpha_;
  return c;
}

bool Graphic::IsHit(Vector2 localPoint) const {
  return Owner().GetComponent<RectTransform>()->GetRect().Contains(localPoint);
}

void Graphic::OnPopulateMesh(UiMesh& mesh, const engine::Rect& rect, Color c) {
  mesh.AddQuad(rect, {0, 0, 1, 1}, c);
}

void Graphic::FillDrawItem(UiDrawItem& item, const engine::Rect& rect, Color c,
                           const Matrix4x4& toWorld) {
  UiMesh mesh;
  // The colour is used as passed in; state tint and alpha count only if the caller took it from
  // DrawColor.
  OnPopulateMesh(mesh, rect, c);
  item.kind = UiDrawKind::MESH;
  item.texture = TextureName();
  item.vertices = std::move(mesh.vertices);
  item.indices = std::move(mesh.indices);
  // Overrides of OnPopulateMesh can ignore the transform, since it is applied here.
  for (UiVertex& v : item.vertices) {
    v.position = toWorld.MultiplyPoint3x4(v.position);
  }
}

}  // namespace engine
