/*
 * Takes the light's direction and position from the owner's transform at each call and has the
 * current RenderSystem track it while enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Vector3 Light::Direction() const {
  return OwnerTransform().Forward();
}
Vector3 Light::Position() const {
  return OwnerTransform().Position();
}

void Light::OnEnabled() {
  RenderSystem::Current().Track(*this, true);
}
void Light::OnDisabled() {
  RenderSystem::Current().Track(*this, false);
}

}  // namespace engine
