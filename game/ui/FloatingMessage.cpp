/*
 * Animates the label from the local origin each frame, while a routine started alongside ends its
 * life.
 */
#include "game/ui/FloatingMessage.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void FloatingMessage::OnStart() {
  cGroup = Owner().GetOrAddComponent<engine::CanvasGroup>();
  myRectTransform = Owner().GetComponent<engine::RectTransform>();
  myText = Owner().GetComponent<engine::Text>();
  // Any placed position is dropped: the drift starts at the parent's origin.
  OwnerTransform().SetLocalPosition(engine::Vector3::Zero());
  originalLocalPos = OwnerTransform().LocalPosition();
  offset = 0;
  lifeTime = 0;
  alpha = 1;
  StartRoutine(DestroyAfterLife());
}

void FloatingMessage::OnFrame() {
  lifeTime += engine::Time::DeltaTime();
  float share = maxLifeTime > 0 ? lifeTime / maxLifeTime : 1.0f;
  // Squaring gives the slow start: with the defaults, after 1 of 2 seconds share is 0.5 and k
  // 0.25, so offset is 25 and alpha 0.75.
  float k = std::min(1.0f, share * share);
  offset = maxOffset * k;
  alpha = 1 - k;
  engine::Vector3 position = originalLocalPos;
  position.y += direction == Direction::UP ? offset : -offset;
  OwnerTransform().SetLocalPosition(position);
  if (cGroup) {
    cGroup->alpha = alpha;
  }
}

engine::Routine FloatingMessage::DestroyAfterLife() {
  co_await engine::WaitSeconds{maxLifeTime};
  engine::Engine::Current().Destroy(Owner());
}

}  // namespace game
