// One on-screen driving control under a DashboardInput: a pedal or button held while any
// pointer presses it, or the steering wheel, turned by dragging sideways and returning to the
// centre when let go. A control deactivated while pressed lets go.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace kits {

enum class DashboardRole { GAS, BRAKE, HANDBRAKE, STEER_LEFT, STEER_RIGHT, STEERING_WHEEL };

class DashboardControl final : public engine::Component,
                               public engine::PointerDownHandler,
                               public engine::PointerUpHandler,
                               public engine::InitializePotentialDragHandler,
                               public engine::DragHandler {
 public:
  CITYDRIVE_COMPONENT(DashboardControl)

  DashboardRole role = DashboardRole::GAS;
  // Steering wheel: pixels of sideways drag to full lock, and full locks per second it
  // returns at once let go.
  float fullLockPixels = 150;
  float returnSpeed = 3;

  bool Pressed() const { return !pointers_.empty(); }
  // Steering wheel: -1..1.
  float WheelValue() const { return wheel_; }
  // Lets go of every pointer (the wheel still returns over the next frames).
  void Release() { pointers_.clear(); }

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnInitializePotentialDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;

 protected:
  void OnFrame() override;
  void OnDisabled() override { Release(); }

 private:
  std::vector<int> pointers_;
  float wheel_ = 0;
};

}  // namespace kits
