/*
 * Turns the named nodes of a car model into working controls and lights. FitCabin takes the
 * steering wheel's local position as its reference and hangs thumb triggers, a radio and needle
 * pivots at offsets from it. FitLamps puts light logic on a lamp node and then ties the glowing
 * mesh to that logic with a gradient. Both create child objects without looking for existing ones,
 * so a second run on the same model would add duplicates.
 */
#include "content/templates/CabinFitting.h"

#include <cmath>
#include <numbers>
#include <string>

#include "content/templates/ThumbFitting.h"
#include "content/ui/HudParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Scene.h"
#include "engine/math/Gradient.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/interaction/CarLightBase.h"
#include "game/interaction/CarLightEmission.h"
#include "game/interaction/Dashboard.h"
#include "game/interaction/EmergencyThumb.h"
#include "game/interaction/HornThumb.h"
#include "game/interaction/InteractiveMusicThumb.h"
#include "game/interaction/MusicPlayer.h"

namespace game {

namespace {

engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name,
                           engine::Vector3 local) {
  engine::SceneObject& child = parent.GetScene().CreateObject(name, &parent.transform);
  child.transform.SetLocalPosition(local);
  return child;
}

// Builds the thumb as an object of its own: a trigger sphere, which detects without pushing
// bodies, and then the logic T. The caller's layer decides which scanners can find it.
template <class T>
T& CabinThumb(engine::SceneObject& parent, const std::string& name, engine::Vector3 local,
              int layer) {
  engine::SceneObject& spot = Child(parent, name, local);
  spot.SetLayer(layer);
  auto& sphere = spot.AddComponent<engine::SphereCollider>();
  sphere.SetIsTrigger(true);
  sphere.SetRadius(CabinFitting::CABIN_THUMB_RADIUS);
  return spot.AddComponent<T>();
}

// Black when off to `lit` at full brightness, opaque.
engine::Gradient Glow(engine::Color lit) {
  return engine::Gradient({{engine::Color{0, 0, 0, 1}, 0}, {lit, 1}}, {{0, 0}, {0, 1}});
}

// Null means the model has no such node, and the callers then leave that lamp out.
CarLightBase* Lamp(engine::SceneObject& root, const char* name, CarLightType type) {
  engine::Transform* lamp = root.transform.Find(name);
  if (!lamp) {
    return nullptr;
  }
  auto& logic = *lamp->Owner().GetOrAddComponent<CarLightBase>();
  logic.lightType = type;
  return &logic;
}

// Assigning replaces an earlier list, so a mesh lit by two lamps must get both entries in one
// call, as the tail lights do.
void Emit(engine::SceneObject& mesh, std::vector<CarLightEmission::LightConfig> configs) {
  if (!mesh.GetComponent<engine::MeshRenderer>()) {
    return;
  }
  mesh.GetOrAddComponent<CarLightEmission>()->lightConfigs = std::move(configs);
}

// A tune of `notes` semitone steps above `rootHz`, a quarter second each, played `bars` times.
std::shared_ptr<engine::AudioClip> Tune(std::string name, float rootHz, std::vector<int> notes,
                                        int bars) {
  // Six notes over 16 bars last 6 * 16 * 0.25 = 24 seconds. The list must not be empty, because
  // its size is the divisor that wraps the step below.
  const float noteSeconds = 0.25f;
  const float seconds = noteSeconds * static_cast<float>(notes.size() * bars);
  return engine::ClipSynth::Render(std::move(name), seconds, [=](float t) {
    // At t = 1.6 the step is 6, which wraps to the first of six notes. An entry of 12 doubles the
    // root, 262 Hz to 524 Hz, and a negative one goes below it: -2 turns 220 Hz into about 196 Hz.
    const auto step = static_cast<size_t>(t / noteSeconds);
    const float hz = rootHz * std::pow(2.0f, static_cast<float>(notes[step % notes.size()]) / 12);
    const float inNote = std::fmod(t, noteSeconds) / noteSeconds;
    // Each note rises from silence in its first twentieth, 12.5 ms, and then fades towards 0.3, so
    // repeated pitches are heard apart.
    const float envelope = std::min(1.0f, inNote * 20) * (1 - inNote * 0.7f);
    return 0.25f * envelope * std::sin(2 * std::numbers::pi_v<float> * hz * t);
  });
}

}  // namespace

const std::vector<std::shared_ptr<engine::AudioClip>>& CabinFitting::Playlist() {
  static const std::vector<std::shared_ptr<engine::AudioClip>> tracks = {
      Tune("Radio/Boulevard", 262, {0, 4, 7, 12, 7, 4}, 16),
      Tune("Radio/Night Drive", 220, {0, 3, 7, 10, 7, 3, 0, -2}, 12),
      Tune("Radio/Sunday", 294, {0, 2, 4, 7, 9, 7, 4, 2}, 12),
  };
  return tracks;
}

void CabinFitting::FitCabin(engine::SceneObject& root, int thumbLayer) {
  // Has to come before the toggle template is fetched from the library further down.
  ThumbFitting::RegisterTemplates();
  engine::Transform* cabinTransform = root.transform.Find("Cabin");
  if (!cabinTransform) {
    return;
  }
  engine::SceneObject& cabin = cabinTransform->Owner();
  // Local to the cabin, so the offsets below only suit direct children of the cabin. A model
  // without a wheel gets a fixed position.
  const engine::Vector3 wheel = cabin.transform.Find("SteeringWheel")
                                    ? cabin.transform.Find("SteeringWheel")->LocalPosition()
                                    : engine::Vector3{-0.4f, 0.6f, 0.6f};
  // Hung on the cabin rather than on the wheel, so the wheel's own rotation and scale don't reach
  // it.
  auto& horn = CabinThumb<HornThumb>(cabin, "HornThumb", wheel + engine::Vector3{0, 0.02f, -0.05f},
                                     thumbLayer);
  horn.customColor = {1, 0.45f, 0.3f, 1};
  horn.buttonSprite = content::HudSprite(content::HudIcon::HORN, true);

  // The dashboard sits ahead of the wheel, across the car.
  engine::SceneObject& dashboard = Child(cabin, "Dashboard", wheel + engine::Vector3{0, 0, 0.15f});
  engine::SceneObject& radio = Child(cabin, "Radio", {0, wheel.y - 0.15f, wheel.z + 0.1f});
  auto& speaker = radio.AddComponent<engine::AudioSource>();
  speaker.playOnAwake = false;
  speaker.spatialBlend = 1;
  speaker.minDistance = 1;
  speaker.maxDistance = 30;
  auto& player = radio.AddComponent<MusicPlayer>();
  player.playlist = Playlist();
  player.time = 0.1f;

  engine::SceneObject* toggle = engine::TemplateLibrary::Get(ThumbFitting::TOGGLE_TEMPLATE);
  auto& radioThumb = CabinThumb<InteractiveMusicThumb>(cabin, "RadioThumb",
                                                       radio.transform.LocalPosition(), thumbLayer);
  radioThumb.attachedObject = &player;
  radioThumb.controlTemplate = toggle;
  radioThumb.imageColor = {0.5f, 0.6f, 1, 1};
  radioThumb.buttonSprite = content::HudSprite(content::HudIcon::RADIO, true);
  auto& hazard = CabinThumb<EmergencyThumb>(cabin, "HazardThumb",
                                            {0, wheel.y - 0.02f, wheel.z + 0.12f}, thumbLayer);
  hazard.controlTemplate = toggle;
  hazard.imageColor = {1, 0.3f, 0.25f, 1};
  hazard.buttonSprite = content::HudSprite(content::HudIcon::HAZARD, true);

  auto& gauges = dashboard.AddComponent<Dashboard>();
  // The needles are bare pivots 8 cm either side of the dashboard's middle. The angle falls from
  // 120 at the low end to -120 at the high end, a sweep of 240 degrees.
  gauges.rpm.transform = &Child(dashboard, "RpmNeedle", {-0.08f, 0, 0});
  gauges.rpm.minAngle = 120;
  gauges.rpm.maxAngle = -120;
  gauges.speed.transform = &Child(dashboard, "SpeedNeedle", {0.08f, 0, 0});
  gauges.speed.minAngle = 120;
  gauges.speed.maxAngle = -120;
}

void CabinFitting::FitLamps(engine::SceneObject& root) {
  const engine::Color white{1, 0.95f, 0.85f, 1};
  const engine::Color red{1, 0.05f, 0.02f, 1};
  const engine::Color amber{1, 0.55f, 0, 1};
  for (const char* side : {"L", "R"}) {
    const std::string s(side);
    if (CarLightBase* head = Lamp(root, ("HeadLight" + s).c_str(), CarLightType::HeadLight)) {
      // A headlight's mesh is on its Glow child while the logic is on the parent; tail lights and
      // indicators have both on one object.
      if (engine::Transform* glow = head->OwnerTransform().Find("Glow")) {
        Emit(glow->Owner(), {{head, Glow(white)}});
      }
    }
    CarLightBase* brake = Lamp(root, ("TailLight" + s).c_str(), CarLightType::BrakeLight);
    if (brake) {
      // A lamp's logic holds a single type, so reversing needs an object of its own at the same
      // place. That object has no mesh: the tail light's mesh shows red for braking and white for
      // reversing.
      engine::SceneObject& reverseObject =
          Child(root, "ReverseLight" + s, brake->OwnerTransform().LocalPosition());
      auto& reverse = reverseObject.AddComponent<CarLightBase>();
      reverse.lightType = CarLightType::ReverseLight;
      Emit(brake->Owner(), {{brake, Glow(red)}, {&reverse, Glow(white)}});
    }
    for (const char* end : {"F", "R"}) {
      const std::string name = std::string("Indicator") + end + s;
      if (CarLightBase* indicator = Lamp(root, name.c_str(), CarLightType::Indicator)) {
        Emit(indicator->Owner(), {{indicator, Glow(amber)}});
      }
    }
  }
}

}  // namespace game
