// The demo's road from the car to a place: planned once on the city's navigation mesh (roads and
// crossings cheap, lots and other ground dear, pavements dearer still, so the route keeps to the
// streets between the two lots), then followed with the keys a player holds: gas, brake and
// steering toward a point a few metres ahead on the route. It waits for people in its way.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/Vector3.h"

namespace kits {
class CarController;
}

namespace app {

class DemoRoute {
 public:
  struct Keys {
    bool gas = false;
    bool brake = false;
    bool handbrake = false;
    int steer = 0;  // -1 left, 1 right
  };

  // Nothing when the city has no navigation mesh or no way from `from` to `to`.
  static std::optional<DemoRoute> Plan(engine::Vector3 from, engine::Vector3 to);

  // The keys for this step; once the car is at the end they stop it.
  Keys Steer(const kits::CarController& car);
  bool Arrived() const { return arrived_; }
  const std::vector<engine::Vector3>& Points() const { return points_; }
  float Length() const;

 private:
  explicit DemoRoute(std::vector<engine::Vector3> points) : points_(std::move(points)) {}
  // The point `ahead` metres along the route past the point nearest to `position`.
  engine::Vector3 LookAhead(engine::Vector3 position, float ahead);
  float RemainingFrom(engine::Vector3 position) const;

  std::vector<engine::Vector3> points_;
  size_t passed_ = 0;  // the route's segment the car is on
  bool arrived_ = false;
  int waited_ = 0;  // steps someone has stood in the car's way
};

}  // namespace app
