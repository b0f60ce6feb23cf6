// A car's door, hood, trunk, fuel lid or window: a two-state object that also keeps the thumbs
// depending on it in step, shown exactly while it is open. A dependant attached while closed
// hides at once; one on a part that opens shows when the opening has finished, not before.
#pragma once

#include "game/interaction/DependableInteractiveObject.h"
#include "game/interaction/TwoStateInteractive.h"

namespace game {

class InteractiveCarPart final : public TwoStateInteractive<DependableInteractiveObject> {
 public:
  CITYDRIVE_COMPONENT(InteractiveCarPart)

  bool AttachDependedThumb(DependedInteractiveThumb& thumb) override;

 protected:
  void FinishInteraction() override;
};

}  // namespace game
