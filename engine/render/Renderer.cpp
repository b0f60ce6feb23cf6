/*
 * Manages material slots, each with a flag telling whether the renderer owns its material, and
 * answers visibility queries. GetMaterial turns a shared slot into an owned one by cloning, while
 * the shared setters drop ownership again. Enabling and disabling go through RenderSystem::Track,
 * and the flags that system keeps decide how IsVisible gets its answer.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Renderer::Renderer(const Renderer& other) : Component(other) {
  CopyFields(*this, other);
  for (Slot& slot : slots_) {
    // The copied slot still points at the original's own material; without the clone, a change
    // made through one renderer would show on both.
    if (slot.own && slot.material) {
      slot.material = slot.material->Clone();
    }
  }
}

std::shared_ptr<Material> Renderer::SharedMaterial(int index) const {
  if (index < 0 || index >= MaterialCount()) {
    return nullptr;
  }
  return slots_[static_cast<size_t>(index)].material;
}

std::vector<std::shared_ptr<Material>> Renderer::SharedMaterials() const {
  std::vector<std::shared_ptr<Material>> out;
  for (const Slot& slot : slots_) {
    out.push_back(slot.material);
  }
  return out;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material, int index) {
  if (index < 0) {
    return;
  }
  // Slots added on the way are empty: setting index 3 on a one-slot renderer leaves slots 1 and 2
  // with null materials.
  if (index >= MaterialCount()) {
    slots_.resize(static_cast<size_t>(index) + 1);
  }
  slots_[static_cast<size_t>(index)] = {std::move(material), false};
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  slots_.clear();
  for (auto& material : materials) {
    slots_.push_back({std::move(material), false});
  }
}

std::shared_ptr<Material> Renderer::GetMaterial(int index) {
  if (index < 0 || index >= MaterialCount()) {
    return nullptr;
  }
  Slot& slot = slots_[static_cast<size_t>(index)];
  // Cloning happens once per shared material, so later calls return the same copy. An empty slot
  // stays unowned and yields null.
  if (!slot.own && slot.material) {
    slot.material = slot.material->Clone();
    slot.own = true;
  }
  return slot.material;
}

std::vector<std::shared_ptr<Material>> Renderer::Materials() {
  std::vector<std::shared_ptr<Material>> out;
  for (int i = 0; i < MaterialCount(); ++i) {
    out.push_back(GetMaterial(i));
  }
  return out;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material, int index) {
  SetSharedMaterial(std::move(material), index);
  // The flag is set afterwards because SetSharedMaterial clears it. That call has also grown the
  // list, so any index from 0 up is valid here.
  if (index >= 0) {
    slots_[static_cast<size_t>(index)].own = true;
  }
}

bool Renderer::IsOwnMaterial(int index) const {
  return index >= 0 && index < MaterialCount() && slots_[static_cast<size_t>(index)].own;
}

bool Renderer::IsVisible() const {
  // When culled_ is set this is the answer of the last culling, so a camera moved since then does
  // not affect it until the next one.
  return culled_ ? visible_ : RenderSystem::Current().SeenByAnyCamera(*this);
}

bool Renderer::IsVisibleTo(const Camera& camera) const {
  return IsActiveAndEnabled() && camera.IsActiveAndEnabled() &&
         camera.CanSee(WorldBounds(), Owner().Layer());
}

void Renderer::OnEnabled() {
  RenderSystem::Current().Track(*this, true);
}
void Renderer::OnDisabled() {
  RenderSystem::Current().Track(*this, false);
}

}  // namespace engine
