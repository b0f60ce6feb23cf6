// Shared by the scanner, thumb and HUD tests: on top of the interaction test world, a camera
// looking along +Z from behind the origin, a screen overlay interaction canvas with a round
// button control and a toggle control as templates, and taps fed through the input system, so
// controls are reached by the same pointer routing a finger uses.
#pragma once

#include "engine/input/InputSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/interaction/InteractiveCanvas.h"
#include "game/interaction/InteractiveCarPart.h"
#include "game/interaction/InteractiveThumbButton.h"
#include "game/interaction/InteractiveThumbToggle.h"
#include "tests/game/interaction/InteractionTesting.h"

namespace game::testing {

class ThumbTest : public InteractionTest {
 protected:
  static constexpr int INTERACTIVE_LAYER = 15;
  static constexpr float CONTROL_SIZE = 64;

  ThumbTest() {
    input.SetScreenSize(1280, 720);
    engine::SceneObject& eye = world.Create("Camera");
    eye.transform.SetPosition({0, 1, -6});
    camera = &eye.AddComponent<engine::Camera>();

    engine::SceneObject& ui = world.Create("Interaction UI");
    ui.AddComponent<engine::RectTransform>();
    ui.AddComponent<engine::Canvas>();
    engine::SceneObject& container = Element("Container", ui.transform);
    container.GetComponent<engine::RectTransform>()->SetSizeDelta({0, 0});
    buttonTemplate = &ButtonControl(ui.transform);
    toggleTemplate = &ToggleControl(ui.transform);
    canvas = &ui.AddComponent<InteractiveCanvas>();
    canvas->container = &container;
    canvas->defaultTemplate = buttonTemplate;
  }

  // An element with its pivot in the middle, anchored at the parent's bottom-left corner.
  engine::SceneObject& Element(std::string name, engine::Transform& parent) {
    engine::SceneObject& o = world.Create(std::move(name), &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({CONTROL_SIZE, CONTROL_SIZE});
    return o;
  }
  engine::SceneObject& ButtonControl(engine::Transform& parent) {
    engine::SceneObject& o = Element("Thumb button", parent);
    auto& image = o.AddComponent<engine::Image>();
    image.color = {1, 1, 1, 0.5f};
    o.AddComponent<engine::Button>();
    o.AddComponent<InteractiveThumbButton>().image = &image;
    o.SetActive(false);
    return o;
  }
  engine::SceneObject& ToggleControl(engine::Transform& parent) {
    engine::SceneObject& o = Element("Thumb toggle", parent);
    auto& image = o.AddComponent<engine::Image>();
    image.color = {1, 1, 1, 0.5f};
    engine::SceneObject& mark = Element("Check", o.transform);
    auto& markImage = mark.AddComponent<engine::Image>();
    markImage.color = {1, 1, 1, 0.25f};
    markImage.raycastTarget = false;
    auto& toggle = o.AddComponent<engine::Toggle>();
    toggle.graphic = &markImage;
    toggle.SetIsOnWithoutNotify(false);
    o.AddComponent<InteractiveThumbToggle>().image = &image;
    o.SetActive(false);
    return o;
  }

  // A hinge that yaws 60 degrees open in `seconds`.
  InteractiveCarPart& Door(engine::Vector3 at, float seconds = 0.2f,
                           engine::Transform* parent = nullptr) {
    engine::SceneObject& hinge = world.Create("Door", parent);
    hinge.SetActive(false);
    hinge.transform.SetPosition(at);
    auto& door = hinge.AddComponent<InteractiveCarPart>();
    door.rotateOnInteract = true;
    door.targetLocalRotation = {0, 60, 0};
    door.time = seconds;
    hinge.SetActive(true);
    return door;
  }
  // A thumb object on the interactive layer with an authored sphere; `setUp` fills its fields
  // before it is created.
  template <class T, class F>
  T& Thumb(engine::Vector3 at, F&& setUp, engine::Transform* parent = nullptr,
           float sphereRadius = 0.5f) {
    engine::SceneObject& o = world.Create("Thumb", parent);
    o.SetActive(false);
    o.SetLayer(INTERACTIVE_LAYER);
    o.transform.SetPosition(at);
    if (sphereRadius > 0) {
      o.AddComponent<engine::SphereCollider>().SetRadius(sphereRadius);
    }
    T& thumb = o.AddComponent<T>();
    setUp(thumb);
    o.SetActive(true);
    return thumb;
  }

  engine::Vector2 ControlAt(const InteractiveThumb& thumb) const {
    engine::Vector3 p = thumb.thumbObject->transform.Position();
    return {p.x, p.y};
  }
  void Tap(engine::Vector2 p) {
    input.InjectTouchDown(1, p);
    input.InjectTouchUp(1, p);
    Steps(1);
  }

  engine::UiSystem& ui = engine::UiSystem::Current();
  engine::Camera* camera = nullptr;
  InteractiveCanvas* canvas = nullptr;
  engine::SceneObject* buttonTemplate = nullptr;
  engine::SceneObject* toggleTemplate = nullptr;
};

}  // namespace game::testing
