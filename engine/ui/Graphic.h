// The base of everything a canvas draws (image, text, custom shapes): a colour, whether it
// takes pointer hits, and a state tint and alpha that controls set (pressed, disabled, a
// check mark shown or hidden) apart from the colour code sets. A graphic fills its own rect;
// subclasses say what they draw in it by overriding the fill hooks.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  // False lets pointers through to whatever lies below.
  bool raycastTarget = true;

  RectTransform& Rect();
  // The canvas this graphic draws on (on its object or among its parents); null outside one.
  Canvas* GetCanvas() const;

  void SetStateTint(Color tint) { stateTint_ = tint; }
  Color StateTint() const { return stateTint_; }
  void SetStateAlpha(float alpha) { stateAlpha_ = alpha; }
  float StateAlpha() const { return stateAlpha_; }
  // Colour times state tint, alpha times state alpha (opacity groups come on top when drawn).
  Color DrawColor() const;

  // Whether a point of the own rect space takes a hit; by default the whole rect does.
  virtual bool IsHit(Vector2 localPoint) const;

  // Fills `item` (already holding corners, bounds and clips) with what this graphic draws.
  // `rect` is the own rect, `toWorld` maps own space to the canvas's draw space.
  virtual void FillDrawItem(UiDrawItem& item, const engine::Rect& rect, Color color,
                            const Matrix4x4& toWorld);

 protected:
  void OnCreated() override;
  // The triangles of a MESH item in own space. Default: the rect in the given colour.
  virtual void OnPopulateMesh(UiMesh& mesh, const engine::Rect& rect, Color color);
  // The texture a MESH item samples; empty for plain colour.
  virtual std::string TextureName() const { return {}; }

 private:
  Color stateTint_ = Color::White();
  float stateAlpha_ = 1;
};

}  // namespace engine
