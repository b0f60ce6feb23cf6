// The four driving commands a car reads every physics step: gas, brake and handbrake from 0 to
// 1, steer from -1 (full left) to 1 (full right).
#pragma once

namespace kits {

struct DriverInputs {
  float gas = 0;
  float brake = 0;
  float steer = 0;
  float handbrake = 0;
};

}  // namespace kits
