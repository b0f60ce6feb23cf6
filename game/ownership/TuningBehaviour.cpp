/*
 * Generates the default body of every tuning setter from one macro. The forwarded call is virtual,
 * so it travels along the chain until it meets an override that keeps it or a link with no next
 * one; a chain that loops back through these defaults would recurse without end.
 */
#include "game/ownership/TuningBehaviour.h"

namespace game {

// Type has to match the header's parameter exactly, reference included, or the definition will not
// compile.
#define CITYDRIVE_TUNING_FORWARD(Setter, Type)         \
  void TuningBehaviour::Setter(Type value) {           \
    if (TuningBehaviour* next = PassBehaviour.Get()) { \
      next->Setter(value);                             \
    }                                                  \
  }

CITYDRIVE_TUNING_FORWARD(SetEngine, int32_t)
CITYDRIVE_TUNING_FORWARD(SetSuspension, int32_t)
CITYDRIVE_TUNING_FORWARD(SetBrakes, int32_t)
CITYDRIVE_TUNING_FORWARD(SetChasisColor, int32_t)
CITYDRIVE_TUNING_FORWARD(SetGlassTint, float)
CITYDRIVE_TUNING_FORWARD(SetWheel, int32_t)
CITYDRIVE_TUNING_FORWARD(SetWheelColor, int32_t)
CITYDRIVE_TUNING_FORWARD(SetFrontClirrens, float)
CITYDRIVE_TUNING_FORWARD(SetRearClirrens, float)
CITYDRIVE_TUNING_FORWARD(SetCarNumber, const std::string&)
CITYDRIVE_TUNING_FORWARD(SetSpoiler, int32_t)
CITYDRIVE_TUNING_FORWARD(SetHood, int32_t)
CITYDRIVE_TUNING_FORWARD(SetWheelCamber, float)
CITYDRIVE_TUNING_FORWARD(SetDoors, int32_t)

#undef CITYDRIVE_TUNING_FORWARD

}  // namespace game
