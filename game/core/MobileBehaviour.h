// The base of components that answer the phone's back key (Escape on a keyboard) and the
// application's focus and pause changes. Once per frame, while enabled, a back key released in
// this frame calls OnBackPressed. All three hooks do nothing by default. A subclass that
// overrides OnFrame, OnEnabled or OnDisabled calls this class's version first.
#pragma once

#include "engine/core/Component.h"

namespace game {

class MobileBehaviour : public engine::Component {
 public:
  virtual void OnBackPressed() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void HandleFocusChanged(bool focused);
  void HandlePauseChanged(bool paused);
};

}  // namespace game
