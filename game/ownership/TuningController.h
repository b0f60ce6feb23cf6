// The tuning of one car model: it finds the model's tunable parts, holds the saved state and
// the shown one (which may hold an unpaid preview), loads and saves the saved state under the
// hash of the car's id, and applies each value to the model: body paint, wheel models and
// their paint, ride height, glass tint, camber, engine, brakes and suspension of the car
// controller, plate text and how the doors open.
// A model whose id is not in the catalogue is never tuned, loaded or saved. Empty option lists,
// a missing car controller (a display model), plate or material change nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/ownership/CarDoorHolder.h"
#include "game/ownership/CarNumber.h"
#include "game/ownership/CarState.h"
#include "game/ownership/CarWheel.h"
#include "game/ownership/RendererHolder.h"
#include "game/ownership/TuningBehaviour.h"
#include "game/ownership/TuningState.h"

namespace engine {
class PrefsBatch;
class SceneObject;
}  // namespace engine

namespace kits {
class CarController;
class WheelCollider;
}  // namespace kits

namespace game {

class TuningController final : public TuningBehaviour {
 public:
  CITYDRIVE_COMPONENT(TuningController)
  template <class V>
  static void Fields(V&& v) {
    v("PassBehaviour", &TuningController::PassBehaviour);
    v("carId", &TuningController::carId);
  }
  CITYDRIVE_COPY_BY_FIELDS(TuningController, TuningBehaviour)
  TuningController() = default;

  // The plate shows at most this many characters.
  static constexpr size_t MAX_NUMBER_LENGTH = 12;

  std::string carId;
  TuningState savedState;
  TuningState currentState;
  std::optional<CarState> carState;
  std::vector<engine::Ref<CarWheel>> wheels;
  std::vector<engine::Ref<CarChasisRenderer>> chasisRenderers;
  std::vector<engine::Ref<CarToneRenderer>> toneRenderers;
  std::vector<engine::Ref<CarDoorHolder>> carDoors;
  engine::Ref<CarNumber> carNumber;
  std::vector<engine::Ref<kits::WheelCollider>> wheelColliders;
  engine::Ref<kits::CarController> carController;

  // The catalogue entry's options; null without an entry.
  const TuningConfig* Config() const { return carState ? &carState->tuning : nullptr; }
  // The stored key: the hashed form of the bare car id.
  std::string PrefsTag() const;

  // Finds the entry and the model's parts again, and starts both states at the defaults.
  void Initialize();
  // Reads the stored state (storing the defaults when there is none) and applies it.
  void Load();
  // Stores the shown state, together with `with` in one transaction when given. False (logged,
  // the saved state kept) when the store refuses or the model has no catalogue entry.
  bool Save(const engine::PrefsBatch* with = nullptr);
  // Drops a preview: shows the saved state again.
  void Revert();
  void ApplyCurrentState();
  // Applies each switched-on option of `state`; the shown state then holds the applied values.
  void ApplyState(const TuningState& state);

  void SetEngine(int32_t engine) override;
  void SetSuspension(int32_t suspension) override;
  void SetBrakes(int32_t brakes) override;
  void SetChasisColor(int32_t color) override;
  void SetGlassTint(float tint) override;
  void SetWheel(int32_t wheel) override;
  void SetWheelColor(int32_t wheelColor) override;
  void SetFrontClirrens(float clirrens) override;
  void SetRearClirrens(float clirrens) override;
  void SetClirrens(float clirrens);
  void SetCarNumber(const std::string& number) override;
  void SetSpoiler(int32_t index) override;
  void SetHood(int32_t index) override;
  void SetWheelCamber(float camber) override;
  void SetDoors(int32_t doors) override;

  // A state for an opponent: parts at `tear` (or the best tier below it), random paint, wheels
  // and tint, and a random ride height drawn in metres from the travel range.
  TuningState CreateRandomState(int32_t tear) const;

  // The stored state of a car; the defaults when nothing (or nothing readable) is stored.
  static TuningState GetTuningState(const std::string& carId);
  static TuningState GetTuningState(const CarState& car);
  // Stores `state` as the saved tuning of car `carId` (the next Load shows it); false (logged)
  // when the store refuses.
  static bool StoreTuningState(const std::string& carId, const TuningState& state);
  // Shows `state` on any car model (a dealer's display car) without loading or saving: the
  // model's controller (added when it has none, its id taken from the model's catalogue entry)
  // is set up afresh and applies it.
  static TuningController& Dress(engine::SceneObject& model, const TuningState& state);

 protected:
  void OnCreated() override;

 private:
  void PaintWheel(CarWheel& mount);
  void SetTravel(float value, bool front);
};

}  // namespace game
