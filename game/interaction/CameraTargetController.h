// An on-screen label that follows a world target: a title, the distance from the camera, and a
// place kept inside the screen edges (by the title's size). A target behind the camera is shown
// on the screen edge on the side where it lies, one straight behind at the bottom edge. A label
// held at the edge shows its arrow pointing the way to the target; a label never covers the
// shown HUD controls it is told to keep off.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interaction/ScreenKeepOut.h"

namespace game {

class CameraTargetController final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CameraTargetController)

  // Below this many metres the distance reads "150m", from it on "0.2km".
  static constexpr float KILOMETRE_FROM_METRES = 200;

  // The followed object (its transform).
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> distanceText;
  bool DisplayDistance = true;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Vector3 targetScreenPos;
  engine::Vector3 correctScreenPos;
  float distance = 0;
  engine::Vector2 screenOffset;
  // Shown, turned towards the target, while the label is held at the screen edge (image pointing
  // to +x).
  engine::Ref<engine::RectTransform> arrow;
  KeepOutAreas keepOut;

  // The title text, or empty without one.
  std::string Title() const;
  // Writes the title and keeps the label that far from the screen edges.
  void SetTitle(std::string_view title);

  // The distance line for `metres`: "{0}m" below 200 m, else "{0:0.0}km".
  static std::string DistanceText(float metres);
  // Where a point projected to `projected` goes on a screen of `screen` pixels, `offset` from the
  // edges; `behind` when the point is behind the camera.
  static engine::Vector3 ScreenPlace(engine::Vector3 projected, bool behind, engine::Vector2 screen,
                                     engine::Vector2 offset);
  // Pixels between the label's centre and its arrow's.
  static constexpr float ARROW_GAP = 18;

 protected:
  void OnEnabled() override;
  void OnFrame() override;
  void OnUiPass() override;

 private:
  void PointArrow(bool held, engine::Vector2 towards);
  KeepOutAreas AreasToKeepOff() const;
};

}  // namespace game
