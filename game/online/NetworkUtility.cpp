/*
 * Registers the enabled component as the current instance and answers picture requests with a
 * placeholder, synchronously.
 */
#include "game/online/NetworkUtility.h"

#include "game/core/ProcessState.h"

namespace game {
namespace {

engine::Ref<NetworkUtility>& CurrentInstance() {
  static ProcessWide<engine::Ref<NetworkUtility>> instance;
  return instance.Get();
}

}  // namespace

NetworkUtility* NetworkUtility::Instance() {
  return CurrentInstance().Get();
}

void NetworkUtility::OnEnabled() {
  CurrentInstance() = engine::Ref<NetworkUtility>(this);
}

void NetworkUtility::OnDisabled() {
  // If B is enabled before A is disabled, the instance is already B and A must not clear it.
  if (CurrentInstance().Get() == this) {
    CurrentInstance() = nullptr;
  }
}

void NetworkUtility::GetAvatar(const PhotonPlayerHolder&,
                               const std::function<void(const engine::Sprite&)>& callback) const {
  if (callback) {
    callback(imagePlaceholder);
  }
}

}  // namespace game
