// A graphic showing a sprite (or its plain colour when it has none). FILLED images show only
// the fill amount (0..1) of the picture: cut horizontally or vertically from an origin edge, or
// swept radially from an origin (90: a corner, 180: an edge midpoint, 360: the centre).
// preserveAspect fits the sprite's aspect inside the rect, centred.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { SIMPLE, FILLED };
enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL_90, RADIAL_180, RADIAL_360 };

// Origins per fill method: HORIZONTAL left 0, right 1; VERTICAL bottom 0, top 1; RADIAL_90
// corners bottom-left 0, top-left 1, top-right 2, bottom-right 3; RADIAL_180 and RADIAL_360
// bottom 0, left 1, top 2, right 3.
class Image : public Graphic {
 public:
  CITYDRIVE_COMPONENT(Image)

  Sprite sprite;
  ImageType type = ImageType::SIMPLE;
  FillMethod fillMethod = FillMethod::RADIAL_360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);
  // Sizes the rect to the sprite's pixel size (nothing without a sprite).
  void SetNativeSize();

  // The part of `rect` the picture covers (preserveAspect applied).
  engine::Rect DrawRect(const engine::Rect& rect) const;

 protected:
  void OnPopulateMesh(UiMesh& mesh, const engine::Rect& rect, Color color) override;
  std::string TextureName() const override { return sprite.texture; }

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
