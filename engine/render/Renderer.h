// Something drawn with materials: the base of mesh renderers. Each material slot holds either
// a shared material (changing it changes every user) or the renderer's own copy, made on first
// request through GetMaterial/Materials and never shared with anyone. A clone of a renderer
// gets fresh copies of the original's own materials and shares its shared ones.
// Visibility: after each frame's culling the renderer is visible while some enabled camera sees
// its bounds; a disabled or inactive renderer is unseen. onVisibilityChanged fires on change
// only, with the new value, at the render step. With nothing drawn (headless) only renderers
// with visibility listeners are culled each frame; the others are tested when asked.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;

class Renderer : public Component {
 public:
  Renderer() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("onVisibilityChanged", &Renderer::onVisibilityChanged);
    v("slots", &Renderer::slots_);
  }
  // A copy gets its own copy of every material the original owns.
  Renderer(const Renderer& other);

  Event<bool> onVisibilityChanged;

  int MaterialCount() const { return static_cast<int>(slots_.size()); }
  // The material in the slot, whether shared or own; null for a bad index.
  std::shared_ptr<Material> SharedMaterial(int index = 0) const;
  std::vector<std::shared_ptr<Material>> SharedMaterials() const;
  // Puts a shared material in the slot (growing the list to reach it).
  void SetSharedMaterial(std::shared_ptr<Material> material, int index = 0);
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The renderer's own copy of the slot's material, made now if the slot is still shared;
  // null for a bad index or an empty slot.
  std::shared_ptr<Material> GetMaterial(int index = 0);
  std::vector<std::shared_ptr<Material>> Materials();
  // Puts `material` in the slot as the renderer's own (it is not copied).
  void SetMaterial(std::shared_ptr<Material> material, int index = 0);
  bool IsOwnMaterial(int index) const;

  // The box around what is drawn, in world space.
  virtual Bounds WorldBounds() const = 0;

  bool IsVisible() const;
  bool IsVisibleTo(const Camera& camera) const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class RenderSystem;
  struct Slot {
    std::shared_ptr<Material> material;
    bool own = false;
  };
  std::vector<Slot> slots_;
  bool visible_ = false;
  bool culled_ = true;  // visible_ holds the last culling's answer
};

}  // namespace engine
