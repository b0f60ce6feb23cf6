// Turns the walking character's view. Aim input turns the character about the vertical
// (x, positive to the right) and tilts its view transform, the camera child at eye height,
// about its right (y, positive up) within the pitch limits. Aim given during a frame is used
// up by that frame; the pad's "look" stick adds a steady turn. One aim sensitivity serves
// every look controller.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"

namespace kits {

class LookController final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(LookController)

  // Degrees turned per unit of aim at sensitivity 1.
  static constexpr float DEGREES_PER_AIM = 2;
  static float Sensitivity();
  static void SetSensitivity(float sensitivity);

  float minimumPitch = -60;  // degrees, negative looks down
  float maximumPitch = 60;
  float eyeHeight = 1.6f;
  float stickDegreesPerSecond = 120;

  // Adds aim for this frame: x turns right, y looks up.
  void Aim(engine::Vector2 input);
  float Pitch() const { return pitch_; }
  // The view transform (made "View", with a Camera, when the character has none).
  engine::Transform& ViewTransform();

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  engine::Ref<engine::SceneObject> view_;
  engine::Vector2 pending_;
  float pitch_ = 0;
};

}  // namespace kits
