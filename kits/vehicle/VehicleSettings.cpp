/*
 * Builds the shared settings object on the first Current() call.
 */
#include "kits/vehicle/VehicleSettings.h"

namespace kits {

VehicleSettings& VehicleSettings::Current() {
  static VehicleSettings settings;
  return settings;
}

}  // namespace kits
