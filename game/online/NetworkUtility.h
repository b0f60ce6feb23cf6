// The scene's source of player pictures: there is no download of pictures, so GetAvatar answers
// at once with the placeholder. `Instance` is the enabled one (none while it is disabled).
#pragma once

#include <functional>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/online/PhotonPlayerHolder.h"

namespace game {

class NetworkUtility final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(NetworkUtility)

  // Kept empty: pictures are never fetched.
  std::map<int, engine::Sprite> imageCache;
  engine::Sprite imagePlaceholder;

  NetworkUtility() = default;
  template <class V>
  static void Fields(V&& v) {
    v("imagePlaceholder", &NetworkUtility::imagePlaceholder);
  }
  CITYDRIVE_COPY_BY_FIELDS(NetworkUtility, engine::Component)

  // Null when no utility is enabled: callers keep their own placeholder then.
  static NetworkUtility* Instance();

  // Calls `callback` with the player's picture before returning.
  void GetAvatar(const PhotonPlayerHolder& player,
                 const std::function<void(const engine::Sprite&)>& callback) const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace game
