// The chosen tuning of one car: indices into its option lists, ride heights, tint and camber as
// fractions of their ranges, and the plate text. Its text form is stored per car and sent to
// other players: one compact JSON object with exactly these keys in this order (a keyless or
// extra key is read as the default or ignored). Text from a peer is untrusted: a value of the
// wrong type or range, or a text longer than MAX_TEXT_BYTES, reads as a whole new default state
// with one log line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/JsonRecord.h"

namespace game {

struct TuningState {
  static constexpr std::string_view DEFAULT_NUMBER = "PLAYER";
  // Far beyond any real state (some 300 bytes) and small enough for every peer to send.
  static constexpr size_t MAX_TEXT_BYTES = 4096;

  int32_t ChasisColor = 0;
  int32_t Wheel = 0;
  int32_t WheelColor = 0;
  int32_t EngineTear = 0;
  int32_t SuspensionTear = 0;
  int32_t BrakesTear = 0;
  int32_t NitroTear = 0;
  float ClirrensFront = 0.2f;
  float ClirrensRear = 0.2f;
  float GlassTint = 0.1f;
  std::string Number{DEFAULT_NUMBER};
  float WheelCamber = 0;
  int32_t Spoiler = 0;
  int32_t Hood = 0;
  int32_t Door = 0;

  // The state the text holds, or the defaults (logged) when it cannot be read.
  static TuningState Create(std::string_view json);
  // The state the text holds; nothing when it cannot be read, with the reason (which quotes
  // none of the text) in `problem`.
  static std::optional<TuningState> Read(std::string_view json, std::string& problem);
  std::string Serialize() const;
  std::string ToString() const { return Serialize(); }
  TuningState Clone() const { return Create(Serialize()); }

  bool operator==(const TuningState&) const = default;
};

CITYDRIVE_JSON_RECORD(TuningState, ChasisColor, Wheel, WheelColor, EngineTear, SuspensionTear,
                      BrakesTear, NitroTear, ClirrensFront, ClirrensRear, GlassTint, Number,
                      WheelCamber, Spoiler, Hood, Door)

}  // namespace game
