// The car models of the catalogue, each from a few dimensions: body and cabin shape, wheels,
// mass and engine. The car templates are built from them; the catalogue "Cars" refers to the
// templates by name and carries prices and tuning. Ids are the catalogue ids.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/MeshFactory.h"

namespace content {

struct CarModel {
  std::string_view id;
  engine::CarBodyShape body;
  float clearance = 0.25f;  // body bottom above the ground at rest
  float wheelRadius = 0.34f;
  float wheelWidth = 0.24f;
  float wheelBase = 2.6f;
  float track = 1.55f;
  float mass = 1350;
  float topSpeedKmh = 180;
  float engineTorque = 2000;  // N·m at the driven wheels in the top gear
  engine::Color paint = engine::Color::White();
};

// The models in catalogue order.
std::span<const CarModel> CarModels();
// Null when no model has this id.
const CarModel* FindCarModel(std::string_view id);

// The model a traffic car is made of.
const CarModel& TrafficCarModel();

}  // namespace content
