// The tuning setters every link of a tuning chain offers: the workshop's panel forwards to the
// workshop, the workshop (which notes prices) to the car's controller, which does the work.
// Each setter here forwards the call unchanged to PassBehaviour while it exists, else does
// nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class TuningBehaviour : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(TuningBehaviour)

  engine::Ref<TuningBehaviour> PassBehaviour;

  virtual void SetEngine(int32_t engine);
  virtual void SetSuspension(int32_t suspension);
  virtual void SetBrakes(int32_t brakes);
  virtual void SetChasisColor(int32_t color);
  virtual void SetGlassTint(float tint);
  virtual void SetWheel(int32_t wheel);
  virtual void SetWheelColor(int32_t wheelColor);
  virtual void SetFrontClirrens(float clirrens);
  virtual void SetRearClirrens(float clirrens);
  virtual void SetCarNumber(const std::string& number);
  virtual void SetSpoiler(int32_t index);
  virtual void SetHood(int32_t index);
  virtual void SetWheelCamber(float camber);
  virtual void SetDoors(int32_t doors);
};

}  // namespace game
