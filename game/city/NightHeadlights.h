// Headlights follow the street lights: when the sun switches the lamps on or off, every car whose
// engine runs switches its dipped beams to match, and a car seen running for the first time since
// (a car started, a traffic car taken from its pool) gets the current state. Between two changes a
// driver's own choice stands.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Sun.h"
#include "kits/vehicle/CarController.h"

namespace game {

class NightHeadlights final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(NightHeadlights)

  // Seconds between looks for cars that started running.
  static constexpr float CHECK_SECONDS = 0.5f;

  // The sun listened to; the scene's, found when enabled, when unset.
  engine::Ref<Sun> sun;

  NightHeadlights() = default;
  NightHeadlights(const NightHeadlights& other) : Component(other), sun(other.sun) {}

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void OnLightsStateChanged(bool on);
  void SwitchNewlyRunning();

  engine::Ref<Sun> listened_;
  bool night_ = false;
  float sinceCheck_ = 0;
  std::vector<engine::Ref<kits::CarController>> switched_;
};

}  // namespace game
