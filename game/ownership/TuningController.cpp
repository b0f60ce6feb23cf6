/*
 * Applies a chosen tuning to a car model and moves it between the model, memory and the prefs
 * store. Initialize copies the catalogue entry and collects the model's parts, and the other calls
 * build on it: without an entry Config() is null and the setters leave model and state alone. A
 * setter clamps or cleans its value, writes it into currentState and then changes the parts, so
 * ApplyState is a row of setter calls. savedState follows the store through Load and Save, and
 * Revert copies it back over currentState. Dress sets up and tunes a model without touching the
 * store.
 */
#include "game/ownership/TuningController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Utf16.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsBatch.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/ownership/CarSettings.h"
#include "game/ownership/CarStateHolder.h"
#include "game/ownership/MaterialPainter.h"
#include "game/persistence/HashedKey.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/WheelCollider.h"

namespace game {

namespace {

// An index into a list of `count` choices; 0 for an empty list, which the setter then skips.
int32_t ClampIndex(int32_t index, size_t count) {
  // std::clamp is undefined when the upper bound lies below the lower, as -1 would for an empty
  // list. With three choices, index 7 becomes 2 and -1 becomes 0.
  if (count == 0) {
    return 0;
  }
  return std::clamp(index, 0, static_cast<int32_t>(count) - 1);
}

// A fraction of a range; what is no number reads as 0.
float ClampFraction(float value) {
  // std::clamp would let a NaN through. Infinity is not finite either, so it gives 0 and not 1.
  return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// The fraction is not clamped here; callers pass one that has been through ClampFraction.
float InRange(float min, float max, float fraction) {
  return min + fraction * (max - min);
}

// A random choice of a list of `count`, never its last one; 0 when that leaves nothing to draw
// from (an empty or one-entry list).
int32_t RandomChoice(size_t count) {
  // Four entries draw from 0 to 2. With two entries 0 is the one candidate left, so it is returned
  // without a draw.
  return count > 2 ? engine::Random::Range(0, static_cast<int>(count) - 1) : 0;
}

// The plate's text: valid UTF-8 without control characters, at most MAX_NUMBER_LENGTH
// characters.
std::string PlateText(const std::string& number) {
  // Counting is done on UTF-16 units, with a surrogate pair as one character: eleven letters and
  // an emoji fill the limit of 12 with 13 units. Dropped control characters do not count, so
  // "AB\n12" becomes "AB12" and uses four.
  std::u16string units = engine::ToUtf16(number);
  std::u16string kept;
  size_t characters = 0;
  for (size_t i = 0; i < units.size() && characters < TuningController::MAX_NUMBER_LENGTH; ++i) {
    char16_t unit = units[i];
    if (unit < 0x20 || unit == 0x7f) {
      continue;
    }
    kept += unit;
    const bool highSurrogate = unit >= 0xD800 && unit <= 0xDBFF;
    // The second half of a pair is taken in the same step, so the limit cannot fall between the
    // two halves.
    if (highSurrogate && i + 1 < units.size()) {
      kept += units[++i];
    }
    ++characters;
  }
  return engine::ToUtf8(kept);
}

// A new wheel sits on its car's layer, as the wheel it replaces did.
void OnLayer(engine::SceneObject& object, int layer) {
  // The layer is set object by object, down through the whole subtree, whatever layers the
  // template had.
  object.SetLayer(layer);
  for (engine::Transform* child : object.transform.Children()) {
    OnLayer(child->Owner(), layer);
  }
}

template <class T>
std::vector<engine::Ref<T>> Found(const std::vector<T*>& components) {
  return {components.begin(), components.end()};
}

}  // namespace

// GetTuningState and Store build this same key for themselves. The three must stay alike, or a
// stored tuning would no longer be found.
std::string TuningController::PrefsTag() const {
  return HashedKey(carId);
}

void TuningController::OnCreated() {
  Initialize();
}

void TuningController::Initialize() {
  const CarSettings* settings = CarSettings::Instance();
  const CarState* entry = settings ? settings->FindCarById(carId) : nullptr;
  // The entry is copied, so Config() points into this controller. Such a pointer holds only until
  // the next Initialize replaces the copy.
  carState = entry ? std::optional<CarState>(*entry) : std::nullopt;
  // An empty id is no cause for a warning: Dress adds a controller before it gives it an id.
  if (!entry && !carId.empty()) {
    engine::Log::Warning(engine::Format(
        "TuningController [{0}]: car \"{1}\" is not in the catalogue; the model is not tuned",
        Owner().Name(), carId));
  }
  const engine::SceneObject& model = Owner();
  wheels = Found(model.GetComponentsInChildren<CarWheel>());
  chasisRenderers = Found(model.GetComponentsInChildren<CarChasisRenderer>(true));
  toneRenderers = Found(model.GetComponentsInChildren<CarToneRenderer>(true));
  carDoors = Found(model.GetComponentsInChildren<CarDoorHolder>());
  carNumber = model.GetComponentInChildren<CarNumber>(true);
  wheelColliders = Found(model.GetComponentsInChildren<kits::WheelCollider>());
  carController = model.GetComponent<kits::CarController>();
  // A loaded state or a preview is dropped here, so a repeated Initialize has to be followed by
  // Load or ApplyState, as in Dress.
  savedState = {};
  currentState = {};
}

TuningState TuningController::GetTuningState(const std::string& carId) {
  const std::string key = HashedKey(carId);
  const auto store = engine::Prefs::Current();
  // A car that was never stored gets the defaults silently; a stored text that cannot be read gets
  // them with the warning from Create.
  if (!store->HasKey(key)) {
    return {};
  }
  return TuningState::Create(store->GetString(key));
}

TuningState TuningController::GetTuningState(const CarState& car) {
  return GetTuningState(car.id);
}

void TuningController::Load() {
  // Without a catalogue entry neither state changes and no defaults are written for the unknown
  // id.
  if (!Config()) {
    return;
  }
  if (engine::Prefs::Current()->HasKey(PrefsTag())) {
    savedState = GetTuningState(carId);
    currentState = savedState.Clone();
  } else {
    savedState = {};
    currentState = {};
    // The result is not needed: if the store refuses, the defaults are still shown, and a later
    // Load that finds no key tries again.
    Save();
  }
  ApplyState(currentState);
}

namespace {

// Commits the text of `state` under the car's key, with `with` in the same transaction.
bool Store(const std::string& carId, const TuningState& state, const engine::PrefsBatch* with,
           std::string_view who) {
  // The caller's batch is copied and the tuning added to the copy, so the caller's object stays
  // unchanged while its entries and the tuning are committed in one Apply.
  engine::PrefsBatch batch;
  if (with) {
    batch = *with;
  }
  batch.SetString(HashedKey(carId), state.Serialize());
  // Only a write error turns into false; another exception would pass on to the caller.
  try {
    engine::Prefs::Current()->Apply(batch);
  } catch (const engine::PrefsWriteError& e) {
    engine::Log::Error(
        engine::Format("{0}: could not store the tuning of \"{1}\": {2}; it stays as saved before",
                       who, carId, e.what()));
    return false;
  }
  return true;
}

}  // namespace

// No controller is touched: one that already shows this car keeps its two states until its next
// Load. Unlike Save, this does not ask whether the id is in the catalogue.
bool TuningController::StoreTuningState(const std::string& carId, const TuningState& state) {
  return Store(carId, state, nullptr, "TuningController");
}

bool TuningController::Save(const engine::PrefsBatch* with) {
  if (!Config() ||
      !Store(carId, currentState, with, engine::Format("TuningController [{0}]", Owner().Name()))) {
    return false;
  }
  // savedState moves only after the commit, so Revert goes back to what the store holds. Clone
  // passes through the JSON text, which makes this the same state a later Load would read.
  savedState = currentState.Clone();
  return true;
}

void TuningController::Revert() {
  // The whole state is replaced before the setters run, which also brings back fields ApplyState
  // does not write, such as NitroTear.
  currentState = savedState.Clone();
  ApplyState(currentState);
}

void TuningController::ApplyCurrentState() {
  ApplyState(currentState);
}

// Values come out clamped: a Wheel of 9 with four wheel choices ends as 3 in currentState. For an
// option that is switched off, the setter is not called and currentState keeps the value it had.
void TuningController::ApplyState(const TuningState& applied) {
  const TuningConfig* config = Config();
  if (!config) {
    return;
  }
  // The setters write into the shown state, which may be the one passed in.
  const TuningState state = applied;
  if (config->chasisColor) {
    SetChasisColor(state.ChasisColor);
  }
  if (config->wheels) {
    SetWheel(state.Wheel);
  }
  // SetWheel above paints new rims in the colour shown until now; this call repaints them in the
  // one from `state`.
  if (config->wheelColor) {
    SetWheelColor(state.WheelColor);
  }
  if (config->clirrens) {
    SetFrontClirrens(state.ClirrensFront);
    SetRearClirrens(state.ClirrensRear);
  }
  if (config->glassTint) {
    SetGlassTint(state.GlassTint);
  }
  if (config->engine) {
    SetEngine(state.EngineTear);
  }
  if (config->suspension) {
    SetSuspension(state.SuspensionTear);
  }
  if (config->brakes) {
    SetBrakes(state.BrakesTear);
  }
  if (config->number) {
    SetCarNumber(state.Number);
  }
  if (config->doors) {
    SetDoors(state.Door);
  }
}

void TuningController::SetChasisColor(int32_t color) {
  const TuningConfig* config = Config();
  if (!config) {
    return;
  }
  // The choice is recorded before the material is looked up. If the material is missing, the body
  // keeps its paint, but a Save still stores the new index.
  currentState.ChasisColor = ClampIndex(color, config->chasisColors.size());
  if (config->chasisColors.empty()) {
    return;
  }
  const ChasisColorConfig& choice = config->chasisColors[currentState.ChasisColor];
  std::shared_ptr<engine::Material> material = engine::MaterialLibrary::Find(choice.material);
  if (!material) {
    engine::Log::Warning(engine::Format(
        "TuningController [{0}]: colour {1} of \"{2}\" names no material \"{3}\"; the body stays "
        "as it is",
        Owner().Name(), currentState.ChasisColor, carId, choice.material));
    return;
  }
  // One painted material serves the whole body, and each holder says which material slot of its
  // renderer takes it. `painted` has to outlive the loop, since ApplyMaterial is handed a bare
  // pointer.
  std::shared_ptr<engine::Material> painted =
      MaterialPainter::ApplyColor(material, choice.color, true);
  for (const engine::Ref<CarChasisRenderer>& holder : chasisRenderers) {
    if (holder && holder->Renderer()) {
      MaterialPainter::ApplyMaterial(painted.get(), holder->materialIndex, *holder->Renderer());
    }
  }
}

// Replaces the model under each wheel mount. The template is looked up before the loop, so the old
// wheels are destroyed only when there is something to put in their place.
void TuningController::SetWheel(int32_t wheel) {
  const TuningConfig* config = Config();
  if (!config) {
    return;
  }
  currentState.Wheel = ClampIndex(wheel, config->wheelConfigs.size());
  if (config->wheelConfigs.empty()) {
    return;
  }
  const TemplateConfig& choice = config->wheelConfigs[currentState.Wheel];
  const engine::SceneObject* prototype = engine::TemplateLibrary::Has(choice.template_)
                                             ? engine::TemplateLibrary::Get(choice.template_)
                                             : nullptr;
  if (!prototype) {
    engine::Log::Warning(engine::Format(
        "TuningController [{0}]: wheel {1} of \"{2}\" names no template \"{3}\"; the wheels stay "
        "as they are",
        Owner().Name(), currentState.Wheel, carId, choice.template_));
    return;
  }
  for (const engine::Ref<CarWheel>& mount : wheels) {
    if (!mount) {
      continue;
    }
    engine::Transform& holder = mount->OwnerTransform();
    // The loop walks a copy of the child list, because destroying children may change the list
    // itself. It must also run before Instantiate, or the new wheel would be among the children
    // destroyed.
    for (engine::Transform* child : std::vector<engine::Transform*>(holder.Children())) {
      engine::Destroy(child->Owner());
    }
    engine::SceneObject& model = engine::Instantiate(*prototype, &holder);
    OnLayer(model, holder.Owner().Layer());
    // The pose is relative to the mount, so one configured offset, rotation and uniform scale
    // serves all the mounts.
    model.transform.SetLocalPosition(choice.positionOffset);
    model.transform.SetLocalEulerAngles(choice.rotationOffset);
    model.transform.SetLocalScale({choice.scale, choice.scale, choice.scale});
    // A fresh copy carries the template's own material, so it is painted even when the wheel
    // colour option is off.
    PaintWheel(*mount);
  }
  if (config->wheelColor) {
    SetWheelColor(currentState.WheelColor);
  }
}

void TuningController::SetWheelColor(int32_t wheelColor) {
  const TuningConfig* config = Config();
  if (!config) {
    return;
  }
  // There is no early return for an empty colour list: PaintWheel still has to paint wheels that
  // are not colorable, and it skips the colorable ones itself.
  currentState.WheelColor = ClampIndex(wheelColor, config->wheelColors.size());
  for (const engine::Ref<CarWheel>& mount : wheels) {
    if (mount) {
      PaintWheel(*mount);
    }
  }
}

// Needs a catalogue entry, as Config() is dereferenced unchecked; SetWheel and SetWheelColor test
// it first.
void TuningController::PaintWheel(CarWheel& mount) {
  const TuningConfig& config = *Config();
  if (config.wheelConfigs.empty()) {
    return;
  }
  // The indices are clamped again because Load puts stored values straight into currentState. With
  // the wheels option off, a stored Wheel of 9 never passes SetWheel; with three choices it is
  // read here as 2.
  const TemplateConfig& wheel =
      config.wheelConfigs[ClampIndex(currentState.Wheel, config.wheelConfigs.size())];
  // A wheel that is not colorable is painted white, whichever colour is chosen.
  engine::Color color = engine::Color::White();
  if (wheel.colorable) {
    if (config.wheelColors.empty()) {
      return;
    }
    color =
        config.wheelColors[ClampIndex(currentState.WheelColor, config.wheelColors.size())].color;
  }
  // The wheel just replaced is still there until the end of the frame: lookups pass it by.
  CarWheelRenderer* rim = mount.Owner().GetComponentInChildren<CarWheelRenderer>(true);
  engine::Renderer* renderer = rim ? rim->Renderer() : nullptr;
  if (!renderer) {
    return;
  }
  // The base is the material the rim carries now, while body and glass start from a library
  // material named in the configuration.
  std::shared_ptr<engine::Material> painted =
      MaterialPainter::ApplyColor(renderer->SharedMaterial(rim->materialIndex), color, true);
  MaterialPainter::ApplyMaterial(painted.get(), rim->materialIndex, *renderer);
}

// Turns a fraction into suspension travel for one axle: in a range of 0.1 to 0.3, the default
// fraction 0.2 gives 0.14. Needs a catalogue entry, which both callers check.
void TuningController::SetTravel(float value, bool front) {
  const TuningConfig& config = *Config();
  kits::CarController* car = carController.Get();
  if (!car) {
    return;
  }
  const float travel = InRange(config.clirrensConfig.min, config.clirrensConfig.max, value);
  // The wheels come from the car controller's own fields, since the wheelColliders list does not
  // tell front from rear.
  for (const engine::Ref<kits::WheelCollider>& wheel :
       front ? std::array{car->frontLeftWheel, car->frontRightWheel}
             : std::array{car->rearLeftWheel, car->rearRightWheel}) {
    if (wheel) {
      wheel->suspensionDistance = travel;
    }
  }
  // A parked car asleep would not settle at its new height.
  if (engine::RigidBody* body = car->Rigid()) {
    body->WakeUp();
  }
}

void TuningController::SetFrontClirrens(float clirrens) {
  if (!Config()) {
    return;
  }
  // The fraction is kept even for a model without a car controller, where SetTravel returns early,
  // so such a model can still preview and save it.
  currentState.ClirrensFront = ClampFraction(clirrens);
  SetTravel(currentState.ClirrensFront, true);
}

void TuningController::SetRearClirrens(float clirrens) {
  if (!Config()) {
    return;
  }
  currentState.ClirrensRear = ClampFraction(clirrens);
  SetTravel(currentState.ClirrensRear, false);
}

void TuningController::SetClirrens(float clirrens) {
  SetFrontClirrens(clirrens);
  SetRearClirrens(clirrens);
}

void TuningController::SetGlassTint(float tint) {
  const TuningConfig* config = Config();
  if (!config) {
    return;
  }
  currentState.GlassTint = ClampFraction(tint);
  const GlassTintConfig& glass = config->glassTintConfig;
  std::shared_ptr<engine::Material> material = engine::MaterialLibrary::Find(glass.material);
  if (!material) {
    engine::Log::Warning(engine::Format(
        "TuningController [{0}]: the glass of \"{1}\" names no material \"{2}\"; it stays as it is",
        Owner().Name(), carId, glass.material));
    return;
  }
  // Only the alpha changes; the tint's colour stays that of the library material. Alpha is set
  // outright, not multiplied, so repeated calls do not add up: in a range of 0.2 to 0.8, a tint of
  // 0.1 gives 0.26 each time.
  engine::Color color = material->MainColor();
  color.a = InRange(glass.min, glass.max, currentState.GlassTint);
  std::shared_ptr<engine::Material> tinted = MaterialPainter::ApplyColor(material, color, true);
  for (const engine::Ref<CarToneRenderer>& holder : toneRenderers) {
    if (holder && holder->Renderer()) {
      MaterialPainter::ApplyMaterial(tinted.get(), holder->materialIndex, *holder->Renderer());
    }
  }
}

void TuningController::SetEngine(int32_t engine) {
  const TuningConfig* config = Config();
  if (!config) {
    return;
  }
  // The tier is recorded before the car controller is checked, so a display model keeps the choice
  // although it has nothing to drive. SetBrakes and SetSuspension do the same.
  currentState.EngineTear = ClampIndex(engine, config->engineConfigs.size());
  kits::CarController* car = carController.Get();
  if (config->engineConfigs.empty() || !car) {
    return;
  }
  const EngineConfig& tier = config->engineConfigs[currentState.EngineTear];
  car->engineTorque = static_cast<float>(tier.power);
  car->maxSpeedKmh = static_cast<float>(tier.maxSpeed);
  // Comes after both assignments, so that the curve is worked out from the new tier's values and
  // not the old ones.
  car->RecomputeTorqueCurve();
}

void TuningController::SetBrakes(int32_t brakes) {
  const TuningConfig* config = Config();
  if (!config) {
    return;
  }
  currentState.BrakesTear = ClampIndex(brakes, config->brakesConfigs.size());
  kits::CarController* car = carController.Get();
  if (config->brakesConfigs.empty() || !car) {
    return;
  }
  car->brakeTorque = static_cast<float>(config->brakesConfigs[currentState.BrakesTear].power);
}

void TuningController::SetSuspension(int32_t suspension) {
  const TuningConfig* config = Config();
  if (!config) {
    return;
  }
  currentState.SuspensionTear = ClampIndex(suspension, config->suspensionConfigs.size());
  kits::CarController* car = carController.Get();
  if (config->suspensionConfigs.empty() || !car) {
    return;
  }
  // The anti-roll values belong to the car, spring and damper to each wheel. Travel is left to
  // SetTravel, so tier and ride height can be set in either order.
  const SuspensionConfig& tier = config->suspensionConfigs[currentState.SuspensionTear];
  car->antiRollFrontHorizontal = tier.front;
  car->antiRollRearHorizontal = tier.rear;
  car->antiRollVertical = tier.forward;
  for (kits::WheelCollider* wheel : car->Wheels()) {
    if (wheel) {
      wheel->suspensionSpring.spring = static_cast<float>(tier.spring);
      wheel->suspensionSpring.damper = static_cast<float>(tier.damping);
    }
  }
}

void TuningController::SetCarNumber(const std::string& number) {
  if (!Config()) {
    return;
  }
  // The cleaned text goes into the state, so the plate shows exactly what a Save would store.
  currentState.Number = PlateText(number);
  if (CarNumber* plate = carNumber.Get()) {
    plate->UpdateNumber(currentState.Number);
  }
}

void TuningController::SetSpoiler(int32_t) {}

void TuningController::SetHood(int32_t) {}

void TuningController::SetWheelCamber(float camber) {
  const TuningConfig* config = Config();
  if (!config) {
    return;
  }
  currentState.WheelCamber = ClampFraction(camber);
  // A range of -10 to 10 turns the fraction 0.25 into -5. The colliders found by Initialize are
  // used here, so no car controller is needed.
  const float degrees = InRange(config->wheelCamberConfig.min, config->wheelCamberConfig.max,
                                currentState.WheelCamber);
  for (const engine::Ref<kits::WheelCollider>& wheel : wheelColliders) {
    if (wheel) {
      wheel->camber = degrees;
    }
  }
}

// Sets how the doors will open; it writes flags and target poses and leaves the current pose
// alone.
void TuningController::SetDoors(int32_t doors) {
  const TuningConfig* config = Config();
  if (!config) {
    return;
  }
  currentState.Door = ClampIndex(doors, config->doorConfigs.size());
  if (config->doorConfigs.empty()) {
    return;
  }
  const DoorsConfig& choice = config->doorConfigs[currentState.Door];
  for (const engine::Ref<CarDoorHolder>& holder : carDoors) {
    InteractiveCarPart* door = holder ? holder->door.Get() : nullptr;
    if (!door) {
      continue;
    }
    // The two flags go to every part that has a holder, while the target pose below is worked out
    // for doors only.
    door->moveOnInteract = choice.move;
    door->rotateOnInteract = choice.rotate;
    if (!IsDoor(holder->type)) {
      continue;
    }
    // From the closed pose, never the current one: a door left open must not add its opening
    // to the next target.
    const engine::Vector3 p = door->initialPosition;
    const engine::Vector3 e = door->initialRotation.EulerAngles();
    const engine::Vector3& move = choice.position;
    const engine::Vector3& turn = choice.rotation;
    // A door type other than these two counts as a right one.
    const bool left = holder->type == CarPartType::DOOR_FL || holder->type == CarPartType::DOOR_RL;
    if (left) {
      door->targetLocalPosition = p + move;
      door->targetLocalRotation = e + turn;
    } else {
      // The configuration describes a left door, and a right one mirrors it across the car's
      // length: sideways movement and the turns about y and z change sign. A move of x 0.1 with a
      // turn of y -60 gives a right door x -0.1 and y +60.
      door->targetLocalPosition = {p.x - move.x, p.y + move.y, p.z + move.z};
      door->targetLocalRotation = {e.x + turn.x, e.y - turn.y, e.z - turn.z};
    }
  }
}

// Builds a state without changing the controller or the model. Plate text, camber, doors, spoiler
// and hood are not drawn and keep their defaults, as does the whole state when there is no
// catalogue entry.
TuningState TuningController::CreateRandomState(int32_t tear) const {
  TuningState state;
  const TuningConfig* config = Config();
  if (!config) {
    return state;
  }
  // Tiers are held within each list separately: a `tear` of 5 gives 2 where there are three tiers
  // and 5 where there are six.
  auto best = [tear](size_t count) {
    return count == 0 ? 0 : std::clamp(tear, 0, static_cast<int32_t>(count) - 1);
  };
  state.BrakesTear = best(config->brakesConfigs.size());
  state.EngineTear = best(config->engineConfigs.size());
  state.NitroTear = best(config->nitroConfigs.size());
  state.SuspensionTear = best(config->suspensionConfigs.size());
  state.ChasisColor = RandomChoice(config->chasisColors.size());
  state.WheelColor = RandomChoice(config->wheelColors.size());
  state.Wheel = RandomChoice(config->wheelConfigs.size());
  state.GlassTint = engine::Random::Value();
  // Drawn in metres, as opponents always were, though the fields hold fractions.
  const ClirrensConfig& travel = config->clirrensConfig;
  const float r = engine::Random::Value();
  const float height = engine::Random::Range(travel.min, travel.max);
  state.ClirrensRear = height;
  // When r is below 0.5 the front takes the rear's height and the car stands level; otherwise it
  // gets a draw of its own.
  state.ClirrensFront = r < 0.5f ? height : engine::Random::Range(travel.min, travel.max);
  return state;
}

TuningController& TuningController::Dress(engine::SceneObject& model, const TuningState& state) {
  TuningController& controller = *model.GetOrAddComponent<TuningController>();
  // An id the controller already has wins over the one in the holder.
  if (controller.carId.empty()) {
    if (const CarStateHolder* holder = model.GetComponent<CarStateHolder>();
        holder && holder->state) {
      controller.carId = holder->state->id;
    }
  }
  // The id must be set by now, because Initialize looks the entry up by it. ApplyState has to come
  // after, since Initialize resets both states. savedState stays at the defaults, so a Revert on a
  // dressed model shows those.
  controller.Initialize();
  controller.ApplyState(state);
  return controller;
}

}  // namespace game
