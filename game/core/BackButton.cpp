#include "game/core/BackButton.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace game {

namespace {

// Remembers, per engine, the frame whose back press was handled, so that the many enabled
// back buttons that all see the press click only once.
class BackPressLatch final : public engine::EngineSystem {
 public:
  int64_t handledFrame = -1;
};

}  // namespace

void BackButton::DropDestroyed() {
  std::erase_if(backButtons_, [](const engine::Ref<BackButton>& b) { return !b; });
}

void BackButton::OnEnabled() {
  MobileBehaviour::OnEnabled();
  DropDestroyed();
  if (std::find(backButtons_.begin(), backButtons_.end(), this) == backButtons_.end()) {
    backButtons_.emplace_back(this);
  }
}

void BackButton::OnDisabled() {
  MobileBehaviour::OnDisabled();
  std::erase_if(backButtons_,
                [this](const engine::Ref<BackButton>& b) { return !b || b.Get() == this; });
}

void BackButton::OnBackPressed() {
  BackPressLatch& latch = engine::Engine::Current().GetOrAddSystem<BackPressLatch>();
  const int64_t frame = engine::Time::FrameCount();
  if (latch.handledFrame == frame) {
    return;
  }
  latch.handledFrame = frame;
  DropDestroyed();
  if (!isActive_ || backButtons_.empty()) {
    return;
  }
  if (engine::Button* button = backButtons_.back()->Owner().GetComponent<engine::Button>()) {
    button->Click();
  }
}

}  // namespace game
