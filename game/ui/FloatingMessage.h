// A label that drifts up or down by maxOffset and fades out over maxLifeTime seconds with a
// quadratic ease-in (slow at first), then destroys its own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class FloatingMessage final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(FloatingMessage)

  enum class Direction { UP = 0, DOWN = 1 };

  Direction direction = Direction::DOWN;
  float maxOffset = 100;  // UI units over the whole life
  float maxLifeTime = 2;  // seconds
  engine::Ref<engine::RectTransform> myRectTransform;
  engine::Ref<engine::Text> myText;
  float alpha = 1;
  engine::Ref<engine::CanvasGroup> cGroup;
  float offset = 0;
  float lifeTime = 0;
  engine::Vector3 originalLocalPos;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  engine::Routine DestroyAfterLife();
};

}  // namespace game
