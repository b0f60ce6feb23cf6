#include "content/scenes/ParkedCars.h"

#include <algorithm>
#include <cmath>

#include "content/templates/CarModels.h"
#include "engine/math/Mathf.h"

namespace content {
namespace {

using engine::Vector3;

// Free room between a parked car's side and the kerb, and between cars along it.
constexpr float KERB_GAP = 0.25f;
constexpr float BAY_LENGTH = 6.5f;
constexpr float CAR_WIDTH = 1.9f;
// Bays a kerb holds at most, so the cars spread over several streets.
constexpr int BAYS_PER_KERB = 3;

Vector3 At(const LayoutPoint& p) {
  return {p.x, p.y, p.z};
}

bool NearAPlace(const CityLayout& layout, Vector3 p) {
  return std::any_of(layout.places.begin(), layout.places.end(), [&](const LayoutPlace& place) {
    return Vector3::Distance(At(place.position), p) < ParkedCars::PLACE_CLEARANCE;
  });
}

// The bays on the kerb to the right of a street walked from `from` to `to`.
void AddKerb(const CityLayout& layout, const LayoutRoad& road, bool reversed, int model,
             std::vector<ParkedCars::Spot>& spots) {
  Vector3 from = At(reversed ? road.to : road.from), to = At(reversed ? road.from : road.to);
  float length = Vector3::Distance(from, to);
  Vector3 along = (to - from) / length;
  Vector3 right{along.z, 0, -along.x};
  float kerb = static_cast<float>(road.lanes) * road.laneWidth;
  Vector3 side = right * (kerb - KERB_GAP - CAR_WIDTH / 2);
  float yaw = std::atan2(along.x, along.z) * engine::Mathf::RAD2DEG;
  // Every other bay from the street's start, as cars stand in a street where some have left.
  int parked = 0;
  for (float at = ParkedCars::JUNCTION_CLEARANCE + BAY_LENGTH / 2;
       at < length - ParkedCars::JUNCTION_CLEARANCE && parked < BAYS_PER_KERB;
       at += 2 * BAY_LENGTH) {
    Vector3 p = from + along * at + side;
    if (!NearAPlace(layout, p)) {
      spots.push_back({p, yaw, model + parked++});
    }
  }
}

}  // namespace

std::vector<ParkedCars::Spot> ParkedCars::Plan(const CityLayout& layout, int count) {
  const LayoutPlace* start = layout.FindPlace(place::PLAYER_START);
  Vector3 centre = start ? At(start->position) : Vector3::Zero();
  std::vector<const LayoutRoad*> streets;
  for (const LayoutRoad& road : layout.roads) {
    if (!road.highway) {
      streets.push_back(&road);
    }
  }
  auto distance = [&](const LayoutRoad* r) {
    return Vector3::Distance((At(r->from) + At(r->to)) / 2, centre);
  };
  std::stable_sort(streets.begin(), streets.end(), [&](const LayoutRoad* a, const LayoutRoad* b) {
    return distance(a) < distance(b);
  });
  std::vector<Spot> spots;
  int model = 0;
  // One kerb a street, the sides taking turns: the other lane stays wide open.
  bool reversed = false;
  for (const LayoutRoad* road : streets) {
    AddKerb(layout, *road, reversed, model, spots);
    model += BAYS_PER_KERB + 1;
    reversed = !reversed;
    if (static_cast<int>(spots.size()) >= count) {
      break;
    }
  }
  spots.resize(std::min(spots.size(), static_cast<size_t>(std::max(count, 0))));
  auto models = static_cast<int>(CarModels().size());
  for (Spot& spot : spots) {
    spot.model = models > 0 ? spot.model % models : 0;
  }
  return spots;
}

}  // namespace content
