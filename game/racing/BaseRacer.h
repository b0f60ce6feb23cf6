// Who drives a race car, for the race lists: a name, an avatar (or none) and whether the driver
// is still there. Computer drivers take a random name; the player takes the stored nickname.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace game {

class BaseRacer {
 public:
  virtual ~BaseRacer() = default;
  virtual std::string GetName() const { return nickname_; }
  virtual std::optional<engine::Sprite> GetAvatar() const { return std::nullopt; }
  virtual bool IsConnected() const { return true; }
  virtual void SetConnected(bool) {}

 protected:
  std::string nickname_;
};

class AIRacer final : public BaseRacer {
 public:
  // "Rick" stands twice, so it is drawn twice as often.
  static constexpr std::array<std::string_view, 10> RANDOM_NAMES = {
      "Ben", "Monika", "Alex", "Poul", "Rick", "Marlin", "Rick", "Richard", "Liza", "George"};
  AIRacer();
};

class PlayerRacer final : public BaseRacer {
 public:
  // The local game services keep no pictures, so the player has no avatar.
  PlayerRacer();
};

}  // namespace game
