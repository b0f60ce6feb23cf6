/*
 * Turns a seed into five colour choices and a hair cut, then walks the person's renderers and
 * swaps each plain template material for a coloured variant. Pick makes the choices by hashing, so
 * a seed gives the same look each time, and Variant keeps the made materials in one cache guarded
 * by a mutex.
 */
#include "content/templates/PersonLook.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "content/parts/ContentMaterials.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureNoise.h"

namespace content {
namespace {

constexpr engine::Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, 1};
}

// The position in a list is part of the variant's name, and the list's length enters into Pick.
// Adding or reordering colours therefore changes the look that existing seeds give.
constexpr std::array SKINS = {Rgb(245, 208, 180), Rgb(226, 180, 150), Rgb(198, 144, 108),
                              Rgb(160, 110, 78),  Rgb(120, 80, 56),   Rgb(84, 56, 40)};
constexpr std::array HAIRS = {Rgb(30, 24, 20),   Rgb(70, 46, 28),    Rgb(120, 80, 40),
                              Rgb(200, 160, 90), Rgb(150, 150, 150), Rgb(160, 60, 30)};
constexpr std::array SHIRTS = {
    Rgb(60, 90, 160), Rgb(200, 50, 50), Rgb(240, 240, 235), Rgb(40, 120, 70),  Rgb(230, 180, 40),
    Rgb(90, 60, 130), Rgb(30, 30, 34),  Rgb(230, 120, 150), Rgb(80, 160, 190), Rgb(150, 110, 70)};
constexpr std::array TROUSERS = {Rgb(50, 50, 60), Rgb(40, 60, 110), Rgb(120, 110, 90),
                                 Rgb(25, 25, 28), Rgb(90, 90, 95),  Rgb(70, 80, 50)};
constexpr std::array SHOES = {Rgb(30, 25, 20), Rgb(235, 235, 235), Rgb(90, 50, 30),
                              Rgb(40, 40, 70)};

// The shared material of `base` repainted in colour `index` of its list.
std::shared_ptr<engine::Material> Variant(std::string_view base, engine::Color color,
                                          size_t index) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> made;
  // Held over both the lookup and the insertion, so two threads asking for the same colour cannot
  // each make a material.
  std::lock_guard lock(mutex);
  std::string name = std::string(base) + "_" + std::to_string(index);
  auto it = made.find(name);
  if (it != made.end()) {
    return it->second;
  }
  // Cloned before repainting, so that the base material keeps its own name and colour for the
  // people still to be dressed.
  auto material = ContentMaterials::Get(base)->Clone();
  material->SetName(name);
  material->SetMainColor(color);
  return made[name] = material;
}

template <size_t N>
size_t Pick(const std::array<engine::Color, N>&, std::uint32_t seed, int salt) {
  float h = engine::TextureNoise::Hash(static_cast<int>(seed), salt, 0x5eed);
  // With six colours a hash of 0.5 gives index 3. A hash of exactly 1 would give 6, one past the
  // end, and is held to 5.
  return std::min(N - 1, static_cast<size_t>(h * static_cast<float>(N)));
}

}  // namespace

void PersonLook::Dress(engine::SceneObject& person, std::uint32_t seed) {
  struct Part {
    std::string_view material;
    engine::Color color;
    size_t index;
  };
  // Each choice has its own salt, so that skin does not decide hair or shirt; the cut below takes
  // salt 6.
  size_t skin = Pick(SKINS, seed, 1), hair = Pick(HAIRS, seed, 2), shirt = Pick(SHIRTS, seed, 3);
  size_t trousers = Pick(TROUSERS, seed, 4), shoes = Pick(SHOES, seed, 5);
  const Part parts[] = {{"Skin", SKINS[skin], skin},
                        {"Hair", HAIRS[hair], hair},
                        {"Shirt", SHIRTS[shirt], shirt},
                        {"Trousers", TROUSERS[trousers], trousers},
                        {"Shoes", SHOES[shoes], shoes}};
  // Hair cut: short, fuller or piled high.
  float cut = engine::TextureNoise::Hash(static_cast<int>(seed), 6, 0x5eed);
  for (engine::MeshRenderer* renderer :
       person.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    std::shared_ptr<engine::Material> current = renderer->SharedMaterial(0);
    if (!current) {
      continue;
    }
    for (const Part& p : parts) {
      // Needs the exact template name. A person already dressed has names like "Skin_2", so a
      // second call changes neither colours nor hair.
      if (current->Name() == p.material) {
        renderer->SetSharedMaterial(Variant(p.material, p.color, p.index));
      }
    }
    // `current` is still the material from before the swap, so the plain name matches here. A cut
    // of 0.5 makes the hair 1.4 times as high; 0.33 or less leaves it as built.
    if (current->Name() == "Hair") {
      engine::Transform& t = renderer->OwnerTransform();
      engine::Vector3 size = t.LocalScale();
      if (cut > 0.66f) {
        t.SetLocalScale({size.x, size.y * 1.7f, size.z});
      } else if (cut > 0.33f) {
        t.SetLocalScale({size.x * 1.05f, size.y * 1.4f, size.z * 1.05f});
      }
    }
  }
}

}  // namespace content
