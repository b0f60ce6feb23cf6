// The car templates, built from a car model's dimensions. Every kind has the same tree under
// its root (which stands on the ground, nose towards +Z):
//   Body (the body collider) / Shell (painted body)
//   Cabin / Glass, Roof, DriverSeat, PassengerSeat, RearSeat, SteeringWheel
//   DoorFL, DoorFR, DoorRL, DoorRR (hinge pivots at the front edge, turning about Y) / Panel
//   Hood (pivot at its rear edge, about X), Trunk (pivot at its front edge), FuelLid / Panel
//   FL Model, FR Model, RL Model, RR Model (wheel mounts) / Wheel (the factory wheel) / Tyre, Rim
//   HeadLightL/R (with a spot Light child, off), TailLightL/R, IndicatorFL/FR/RL/RR
//   Hitch (GAME and ONLINE kinds: the anchor of the root's TrailerConnection)
//   NumberPlateFront, NumberPlateRear (each with a "... Text" world text before it),
//   GetOutPoint (beside the driver's door)
// The drivable kinds add the vehicle kit's rigid body, wheel colliders FL/FR/RL/RR and car
// controller, and the tuning controller of their catalogue entry. The one collider that is no
// trigger sits on the kind's car layer. All but the traffic car get the game's body state on
// their openable parts and the tuning marks (body, glass, mounts, doors, plate); the player's own
// parked car and the networked copy also its tank, odometer, seat, part thumbs, cabin and lamp
// logic, and the networked copy its identity, networked car controller and name tag (NameTag).
#pragma once

#include <string>
#include <string_view>

#include "content/templates/CarModels.h"
#include "engine/core/SceneObject.h"

namespace content {

// The height of a trailer's tow eye and of the car hitch it snaps onto, and how far the hitch
// reaches behind the rear bumper.
inline constexpr float TOW_EYE_HEIGHT = 0.45f;
inline constexpr float HITCH_REACH = 0.15f;

enum class CarTemplateKind {
  GAME,     // the player's drivable car, parked (no control, engine off) until entered
  DISPLAY,  // a static model for the dealer places
  AI,       // driven by a computer driver
  ONLINE,   // the drivable car that the networking service instantiates by name
  TRAFFIC,  // a kinematic traffic car, moved along the lanes by the traffic Parts
};

// "Car_<id>", "Car_<id>_Display", "Car_<id>_AI", "Car_<id>_Online"; "TrafficCar".
std::string CarTemplateName(std::string_view modelId, CarTemplateKind kind);
void BuildCarTemplate(engine::SceneObject& root, const CarModel& model, CarTemplateKind kind);
// The car layer of a kind.
int CarLayer(CarTemplateKind kind);

// Registers every kind of every model, and the traffic car.
void RegisterCarTemplates();

}  // namespace content
