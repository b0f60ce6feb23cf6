// A car's tuning options, part of its catalogue entry: which options the car offers (a switch
// each) and, per option, the choices with their prices and the values they put on the car.
// Materials, templates and icons are named, and found by name when a choice is applied. Lists
// are empty and single records take their defaults unless the catalogue says otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/JsonMath.h"
#include "engine/core/JsonRecord.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace game {

// The head of every choice.
struct BaseConfig {
  // Whether `name` is a localisation identifier.
  bool localized = false;
  std::string name;
  // In the workshop; 0 is free.
  int32_t price = 1000;
  // Sprite name of the choice's picture.
  std::string icon;
  engine::Color iconColor = engine::Color::White();

  bool operator==(const BaseConfig&) const = default;
};

struct ColorConfig : BaseConfig {
  engine::Color color = engine::Color::White();

  bool operator==(const ColorConfig&) const = default;
};

struct ChasisColorConfig : ColorConfig {
  // Name of the body material; empty is none.
  std::string material;

  bool operator==(const ChasisColorConfig&) const = default;
};

// A model put on a mount: a wheel, a spoiler, a hood.
struct TemplateConfig : BaseConfig {
  // Template name; empty is none.
  std::string template_;
  engine::Vector3 positionOffset;
  // Euler degrees.
  engine::Vector3 rotationOffset;
  float scale = 1;
  // Whether the wheel colour paints it (chrome-like wheels keep their own).
  bool colorable = true;

  bool operator==(const TemplateConfig&) const = default;
};

struct EngineConfig : BaseConfig {
  // Engine torque and top speed of the car controller.
  int32_t power = 0;
  int32_t maxSpeed = 0;

  bool operator==(const EngineConfig&) const = default;
};

struct SuspensionConfig : BaseConfig {
  // Front and rear anti-roll across the axles, and between them.
  float front = 7000;
  float rear = 7000;
  float forward = 1000;
  // Of every wheel: N/m and N·s/m.
  int32_t spring = 40000;
  int32_t damping = 1500;

  bool operator==(const SuspensionConfig&) const = default;
};

struct BrakesConfig : BaseConfig {
  int32_t power = 0;

  bool operator==(const BrakesConfig&) const = default;
};

struct NitroConfig : BaseConfig {
  int32_t power = 0;

  bool operator==(const NitroConfig&) const = default;
};

struct GlassTintConfig : BaseConfig {
  std::string material;
  // The glass's opacity range.
  float min = 0.1f;
  float max = 1;

  bool operator==(const GlassTintConfig&) const = default;
};

// Suspension travel range, in metres.
struct ClirrensConfig : BaseConfig {
  float min = 0.05f;
  float max = 0.5f;

  bool operator==(const ClirrensConfig&) const = default;
};

struct WheelCamberConfig : BaseConfig {
  float min = 0.05f;
  float max = 0.5f;

  bool operator==(const WheelCamberConfig&) const = default;
};

struct NumberConfig : BaseConfig {
  bool operator==(const NumberConfig&) const = default;
};

// How the doors open: offsets of the open pose from the closed one.
struct DoorsConfig : BaseConfig {
  bool rotate = false;
  bool move = false;
  engine::Vector3 position;
  // Euler degrees.
  engine::Vector3 rotation;

  bool operator==(const DoorsConfig&) const = default;
};

struct TuningConfig {
  bool chasisColor = false;
  bool clirrens = false;
  bool wheels = false;
  bool wheelColor = false;
  bool engine = false;
  bool suspension = false;
  bool brakes = false;
  bool nitro = false;
  bool glassTint = false;
  bool number = false;
  bool spoilers = false;
  bool hoods = false;
  bool doors = false;
  bool wheelCamber = false;
  // Repairing a fully damaged car.
  int32_t maxRepairCost = 1000;
  GlassTintConfig glassTintConfig;
  std::vector<ChasisColorConfig> chasisColors;
  std::vector<ColorConfig> wheelColors;
  std::vector<TemplateConfig> wheelConfigs;
  ClirrensConfig clirrensConfig;
  // Tiers: index 0 is the car as it comes; each further one is opened by buying the one before.
  std::vector<EngineConfig> engineConfigs;
  std::vector<SuspensionConfig> suspensionConfigs;
  std::vector<BrakesConfig> brakesConfigs;
  std::vector<NitroConfig> nitroConfigs;
  NumberConfig numberConfig;
  std::vector<TemplateConfig> spoilersConfig;
  std::vector<TemplateConfig> hoodsConfig;
  WheelCamberConfig wheelCamberConfig;
  std::vector<DoorsConfig> doorConfigs;

  bool operator==(const TuningConfig&) const = default;
};

#define CITYDRIVE_TUNING_HEAD localized, name, price, icon, iconColor
CITYDRIVE_JSON_RECORD(BaseConfig, CITYDRIVE_TUNING_HEAD)
CITYDRIVE_JSON_RECORD(ColorConfig, CITYDRIVE_TUNING_HEAD, color)
CITYDRIVE_JSON_RECORD(ChasisColorConfig, CITYDRIVE_TUNING_HEAD, color, material)
CITYDRIVE_JSON_RECORD(EngineConfig, CITYDRIVE_TUNING_HEAD, power, maxSpeed)
CITYDRIVE_JSON_RECORD(SuspensionConfig, CITYDRIVE_TUNING_HEAD, front, rear, forward, spring,
                      damping)
CITYDRIVE_JSON_RECORD(BrakesConfig, CITYDRIVE_TUNING_HEAD, power)
CITYDRIVE_JSON_RECORD(NitroConfig, CITYDRIVE_TUNING_HEAD, power)
CITYDRIVE_JSON_RECORD(GlassTintConfig, CITYDRIVE_TUNING_HEAD, material, min, max)
CITYDRIVE_JSON_RECORD(ClirrensConfig, CITYDRIVE_TUNING_HEAD, min, max)
CITYDRIVE_JSON_RECORD(WheelCamberConfig, CITYDRIVE_TUNING_HEAD, min, max)
CITYDRIVE_JSON_RECORD(NumberConfig, CITYDRIVE_TUNING_HEAD)
CITYDRIVE_JSON_RECORD(DoorsConfig, CITYDRIVE_TUNING_HEAD, rotate, move, position, rotation)
#undef CITYDRIVE_TUNING_HEAD

// "template" is a keyword here, so its member carries a trailing underscore.
void CityDriveJsonWrite(nlohmann::ordered_json& json, const TemplateConfig& record);
bool CityDriveJsonRead(const nlohmann::ordered_json& json, TemplateConfig& record,
                       engine::json_record::ReadContext& context);

CITYDRIVE_JSON_RECORD(TuningConfig, chasisColor, clirrens, wheels, wheelColor, engine, suspension,
                      brakes, nitro, glassTint, number, spoilers, hoods, doors, wheelCamber,
                      maxRepairCost, glassTintConfig, chasisColors, wheelColors, wheelConfigs,
                      clirrensConfig, engineConfigs, suspensionConfigs, brakesConfigs, nitroConfigs,
                      numberConfig, spoilersConfig, hoodsConfig, wheelCamberConfig, doorConfigs)

}  // namespace game
