/*
 * Keeps the dimensions and drive figures of the catalogue cars in a fixed table, with the traffic
 * car held apart from it. The rows are positional and follow the field order of CarModel, so a
 * field inserted or moved there shifts the values in each row. The data lives for the whole run,
 * which lets the car templates capture models by reference.
 */
#include "content/templates/CarModels.h"

#include <array>

namespace content {
namespace {

// Maps 0 to 255 onto 0 to 1, so 200 becomes about 0.784. The casts come before the division, since
// dividing integers would turn values below 255 into 0.
constexpr engine::Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, 1};
}

// length, width, bodyHeight, noseTaper, cabinLength, cabinHeight, cabinOffset, cabinTaper,
// cabinSideInset
const std::array<CarModel, 8> MODELS = {{
    {"hatch",
     {3.9f, 1.72f, 0.72f, 0.3f, 2.0f, 0.62f, -0.3f, 0.4f, 0.12f},
     0.22f,
     0.31f,
     0.2f,
     2.45f,
     1.48f,
     1050,
     160,
     1500,
     Rgb(200, 40, 40)},
    {"sedan",
     {4.6f, 1.8f, 0.75f, 0.35f, 2.2f, 0.6f, -0.2f, 0.45f, 0.12f},
     0.24f,
     0.33f,
     0.22f,
     2.7f,
     1.55f,
     1400,
     190,
     2000,
     Rgb(40, 80, 180)},
    {"pickup",
     {5.2f, 1.95f, 0.85f, 0.3f, 1.9f, 0.7f, 0.55f, 0.3f, 0.12f},
     0.38f,
     0.4f,
     0.28f,
     3.2f,
     1.68f,
     2000,
     170,
     3200,
     Rgb(40, 130, 60)},
    {"sport",
     {4.4f, 1.9f, 0.6f, 0.5f, 1.8f, 0.48f, -0.35f, 0.55f, 0.15f},
     0.14f,
     0.34f,
     0.27f,
     2.6f,
     1.62f,
     1300,
     260,
     2600,
     Rgb(240, 200, 20)},
    {"van",
     {5.0f, 2.0f, 0.95f, 0.15f, 3.9f, 0.95f, -0.45f, 0.4f, 0.08f},
     0.3f,
     0.36f,
     0.24f,
     3.1f,
     1.7f,
     2300,
     150,
     3000,
     Rgb(235, 235, 230)},
    {"muscle",
     {4.8f, 1.9f, 0.72f, 0.45f, 2.0f, 0.52f, -0.45f, 0.5f, 0.14f},
     0.2f,
     0.35f,
     0.28f,
     2.8f,
     1.6f,
     1600,
     230,
     2900,
     Rgb(30, 30, 34)},
    {"suv",
     {4.8f, 2.0f, 0.95f, 0.3f, 2.6f, 0.7f, -0.3f, 0.35f, 0.12f},
     0.35f,
     0.4f,
     0.28f,
     2.85f,
     1.7f,
     2100,
     200,
     3000,
     Rgb(170, 172, 178)},
    {"super",
     {4.5f, 2.0f, 0.55f, 0.6f, 1.6f, 0.45f, -0.2f, 0.55f, 0.2f},
     0.12f,
     0.35f,
     0.3f,
     2.7f,
     1.7f,
     1250,
     300,
     3000,
     Rgb(250, 110, 20)},
}};

// Not in MODELS, so CarModels() doesn't list it and FindCarModel("traffic") returns null.
const CarModel TRAFFIC = {"traffic",
                          {4.3f, 1.76f, 0.74f, 0.35f, 2.1f, 0.6f, -0.2f, 0.45f, 0.12f},
                          0.24f,
                          0.32f,
                          0.21f,
                          2.6f,
                          1.52f,
                          1300,
                          120,
                          1800,
                          Rgb(150, 150, 150)};

}  // namespace

std::span<const CarModel> CarModels() {
  return MODELS;
}

const CarModel* FindCarModel(std::string_view id) {
  // The loop variable must stay a reference: the address returned is that of the table's own
  // element, and a copy would be gone after the loop.
  for (const CarModel& m : MODELS) {
    if (m.id == id) {
      return &m;
    }
  }
  return nullptr;
}

const CarModel& TrafficCarModel() {
  return TRAFFIC;
}

}  // namespace content
