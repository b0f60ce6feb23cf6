// The loading scene's progress display: while enabled it writes the background load's fraction
// as a whole percentage ("45%" for 0.456, cut, not rounded) and passes the loading state on to
// its authored event.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class SceneLoaderCanvas final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(SceneLoaderCanvas)

  static constexpr const char* PROGRESS_FORMAT = "{0}%";

  // Optional.
  engine::Ref<engine::Text> progressText;
  engine::Event<bool> onSceneLoadingStateChanged;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void HandleProgress(float progress);
  void HandleState(bool isLoading);
};

}  // namespace game
