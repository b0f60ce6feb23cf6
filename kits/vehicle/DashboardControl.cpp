/*
 * Tracks which pointers hold a control, so a pedal stays pressed until its last finger lifts, and
 * adds sideways drags into the wheel's value, which moves back to the centre each frame while no
 * pointer is down.
 */
#include "kits/vehicle/DashboardControl.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace kits {

void DashboardControl::OnPointerDown(engine::PointerEventData& data) {
  if (std::find(pointers_.begin(), pointers_.end(), data.pointerId) == pointers_.end()) {
    pointers_.push_back(data.pointerId);
  }
}

void DashboardControl::OnPointerUp(engine::PointerEventData& data) {
  std::erase(pointers_, data.pointerId);
}

void DashboardControl::OnInitializePotentialDrag(engine::PointerEventData& data) {
  // The wheel turns from the first pixel of movement.
  if (role == DashboardRole::STEERING_WHEEL) {
    data.useDragThreshold = false;
  }
}

void DashboardControl::OnDrag(engine::PointerEventData& data) {
  if (role == DashboardRole::STEERING_WHEEL && fullLockPixels > 0) {
    // With 150 pixels to full lock, a 75-pixel drag to the right adds 0.5.
    wheel_ = engine::Mathf::Clamp(wheel_ + data.delta.x / fullLockPixels, -1.0f, 1.0f);
  }
}

void DashboardControl::OnFrame() {
  if (role == DashboardRole::STEERING_WHEEL && !Pressed()) {
    wheel_ = engine::Mathf::MoveTowards(wheel_, 0.0f, returnSpeed * engine::Time::DeltaTime());
  }
}

}  // namespace kits
